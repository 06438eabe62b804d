********************************************************************
****                                                            ****
***   PROCEDURE FILE CREATED WITH SCRIBLET                       ***
****                                                            ****
********************************************************************


**** MENDED NAMES:
** NAME -> NAME1
** CITY -> CITY1
** AMOUNT -> AMOUNT1
** OPTION -> OPTION1
** RECN -> RECN1
** OPTION -> OPTION2 (ADDREC and EDIT)
** RECN -> RECN2 (ADDREC and EDIT)
**** END OF MENDED NAMES

PROCEDURE ADDREC
**
** AD NEW RECORD
**
STORE 'N' TO CORRECT
** DO PUBLIC   **THIS LINE IS NECCASARY IF NOT ALREADY IN CALLER'S FILE
DO DISPSCRN
DO BLANK
DO WHILE .NOT. CORRECT$'YA'
  DO EDITDATA
  @ 24,2 SAY SPACE(77)
  @ 24,2 SAY 'Is all data correct? (Y/N/A) ' GET CORRECT picture '!'
  READ
  @ 24,2 SAY SPACE(77)
ENDDO
IF CORRECT='Y'
  APPEND BLANK
  DO BUF2REC
ENDIF
RETURN
************************************************
PROCEDURE EDIT
**
**  EDIT DATA FIELD
**
**
STORE ' ' TO OPTION2
STORE ' ' TO CORRECT
STORE RECNO() TO RECN2
CLEAR
DO DISPSCRN
SET COLOR TO W+/N
DO DISPDAT
SET COLOR TO W/N
DO WHILE OPTION2<>'M'
   IF RECNO()<>RECN2
      SET COLOR TO W+/N
      DO DISPDAT
      SET COLOR TO W/N
      RECN2=RECNO()
   ENDIF
   STORE ' ' TO OPTION2
   DO WHILE .NOT. OPTION2$'+-PEDM'
     STORE ' ' TO OPTION2
     @ 24,1 say '[+]Next  [-]Prev   [E]dit  [D]elete  [M]ain Menu' GET OPTION2 PICT '!'
     READ
   ENDDO
   IF OPTION2='+' .AND. .NOT. EOF()
      SKIP
      IF EOF().AND. .NOT. BOF()
         SKIP -1
      ENDIF
   ENDIF
   IF OPTION2='-' .AND. .NOT. BOF()
      SKIP -1
   ENDIF
   IF OPTION2='E'
      DO REC2BUF
      RECN2=-1
      STORE 'N' TO CORRECT
      DO WHILE .NOT. CORRECT$'YA'
         DO EDITDATA
         @ 24,1 SAY SPACE(78)
         @ 24,1 SAY 'Is all data correct? (Yes/No/Abort) ' GET CORRECT PICT '!'
         READ
      ENDDO
      IF CORRECT='Y'
         DO BUF2REC
      ENDIF
   ENDIF
   IF OPTION2='D'
      STORE 'N' TO CORRECT
      @ 24,1 SAY SPACE(78)
      @ 24,1 SAY 'Delete this record? (Yes/No) ' GET CORRECT PICT '!'
      READ
      IF CORRECT='Y'
         DELETE
         IF .NOT. EOF()
             SKIP
             IF EOF()
                SKIP -1
             ENDIF
         ELSE
             IF .NOT. BOF()
                SKIP -1
             ENDIF
         ENDIF
      ENDIF
   ENDIF
ENDDO
RETURN
************************************************
PROCEDURE PUBLIC
**
** PUBLIC VARIABLE DECLARATION
**
PUBLIC NAME1, CITY1, AMOUNT1, OPTION1, RECN1
RETURN
************************************************
PROCEDURE BLANK
**
** BLANK DATA VARIABLES
**
STORE SPACE(LEN(NAME)) TO NAME1
STORE SPACE(LEN(CITY)) TO CITY1
STORE 0.00 TO AMOUNT1
STORE SPACE(LEN(OPTION)) TO OPTION1
STORE 0 TO RECN1
RETURN
************************************************
PROCEDURE REC2BUF
**
** STORE RECORD TO BUFFER FOR EDITS
**
STORE NAME TO NAME1
STORE CITY TO CITY1
STORE AMOUNT TO AMOUNT1
STORE OPTION TO OPTION1
STORE RECN TO RECN1
RETURN
************************************************
PROCEDURE BUF2REC
**
** REPLACE RECORD WITH BUFFER FROM EDITS
**
REPLACE NAME WITH NAME1, CITY WITH CITY1, AMOUNT WITH AMOUNT1, OPTION WITH OPTION1
REPLACE RECN WITH RECN1
RETURN
************************************************
PROCEDURE EDITDATA
**
** EDIT BUFFER
**
@ 3,5 SAY 'Name' GET NAME1
@ 4,5 SAY 'City' GET CITY1
@ 5,5 SAY 'Amount' GET AMOUNT1 PICTURE '99999.99'
@ 6,5 SAY 'Option' GET OPTION1
@ 7,5 SAY 'Number' GET RECN1 PICTURE '999999'
READ
RETURN
************************************************
PROCEDURE DISPSCRN
**
** DISPLAY SCREEN FOR FIELD LAYOUT
**
CLEAR
@ 3,5 SAY 'Name'
@ 4,5 SAY 'City'
@ 5,5 SAY 'Amount'
@ 6,5 SAY 'Option'
@ 7,5 SAY 'Number'
RETURN
************************************************
PROCEDURE BLNKDISP
**
** BLANK FIELD ON DISPLAY
**
@ 3,10 SAY SPACE(LEN(CUSTOMER->NAME))
@ 4,10 SAY SPACE(LEN(CUSTOMER->CITY))
@ 5,12 SAY SPACE(8)   &&AMOUNT
@ 6,12 SAY SPACE(LEN(CUSTOMER->OPTION))
@ 7,12 SAY SPACE(6)   &&RECN
RETURN
************************************************
PROCEDURE DISPDAT
**
** DISPLAY DATA IN RECORD
**
@ 3,10 SAY CUSTOMER->NAME
@ 4,10 SAY CUSTOMER->CITY
@ 5,12 SAY CUSTOMER->AMOUNT
@ 6,12 SAY CUSTOMER->OPTION
@ 7,12 SAY CUSTOMER->RECN
RETURN
*************************************
***     END OF PROCEDURE FILE     ***
*************************************
