********************************************************************
****                                                            ****
***   PROCEDURE FILE CREATED WITH SCRIBLET                       ***
****                                                            ****
********************************************************************


**** MENDED NAMES:
** OPTION -> OPTION1 (ADDREC and EDIT)
** CORRECT -> CORRECT1 (ADDREC and EDIT)
**** END OF MENDED NAMES

PROCEDURE ADDREC
**
** AD NEW RECORD
**
STORE 'N' TO CORRECT1
** DO PUBLIC   **THIS LINE IS NECCASARY IF NOT ALREADY IN CALLER'S FILE
DO DISPSCRN
DO BLANK
DO WHILE .NOT. CORRECT1$'YA'
  DO EDITDATA
  @ 24,2 SAY SPACE(77)
  @ 24,2 SAY 'Is all data correct? (Y/N/A) ' GET CORRECT1 picture '!'
  READ
  @ 24,2 SAY SPACE(77)
ENDDO
IF CORRECT1='Y'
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
STORE ' ' TO OPTION1
STORE ' ' TO CORRECT1
STORE RECNO() TO RECN
CLEAR
DO DISPSCRN
SET COLOR TO W+/N
DO DISPDAT
SET COLOR TO W/N
DO WHILE OPTION1<>'M'
   IF RECNO()<>RECN
      SET COLOR TO W+/N
      DO DISPDAT
      SET COLOR TO W/N
      RECN=RECNO()
   ENDIF
   STORE ' ' TO OPTION1
   DO WHILE .NOT. OPTION1$'+-PEDM'
     STORE ' ' TO OPTION1
     @ 24,1 say '[+]Next  [-]Prev   [E]dit  [D]elete  [M]ain Menu' GET OPTION1 PICT '!'
     READ
   ENDDO
   IF OPTION1='+' .AND. .NOT. EOF()
      SKIP
      IF EOF().AND. .NOT. BOF()
         SKIP -1
      ENDIF
   ENDIF
   IF OPTION1='-' .AND. .NOT. BOF()
      SKIP -1
   ENDIF
   IF OPTION1='E'
      DO REC2BUF
      RECN=-1
      STORE 'N' TO CORRECT1
      DO WHILE .NOT. CORRECT1$'YA'
         DO EDITDATA
         @ 24,1 SAY SPACE(78)
         @ 24,1 SAY 'Is all data correct? (Yes/No/Abort) ' GET CORRECT1 PICT '!'
         READ
      ENDDO
      IF CORRECT1='Y'
         DO BUF2REC
      ENDIF
   ENDIF
   IF OPTION1='D'
      STORE 'N' TO CORRECT1
      @ 24,1 SAY SPACE(78)
      @ 24,1 SAY 'Delete this record? (Yes/No) ' GET CORRECT1 PICT '!'
      READ
      IF CORRECT1='Y'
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
PUBLIC MNAME, MOPTION, MCORRECT
RETURN
************************************************
PROCEDURE BLANK
**
** BLANK DATA VARIABLES
**
STORE SPACE(LEN(NAME)) TO MNAME
STORE SPACE(LEN(OPTION)) TO MOPTION
STORE SPACE(LEN(CORRECT)) TO MCORRECT
RETURN
************************************************
PROCEDURE REC2BUF
**
** STORE RECORD TO BUFFER FOR EDITS
**
STORE NAME TO MNAME
STORE OPTION TO MOPTION
STORE CORRECT TO MCORRECT
RETURN
************************************************
PROCEDURE BUF2REC
**
** REPLACE RECORD WITH BUFFER FROM EDITS
**
REPLACE NAME WITH MNAME, OPTION WITH MOPTION, CORRECT WITH MCORRECT
RETURN
************************************************
PROCEDURE EDITDATA
**
** EDIT BUFFER
**
@ 3,5 SAY 'Name' GET MNAME
@ 4,5 SAY 'Option' GET MOPTION
@ 5,5 SAY 'Correct' GET MCORRECT
READ
RETURN
************************************************
PROCEDURE DISPSCRN
**
** DISPLAY SCREEN FOR FIELD LAYOUT
**
CLEAR
@ 3,5 SAY 'Name'
@ 4,5 SAY 'Option'
@ 5,5 SAY 'Correct'
RETURN
************************************************
PROCEDURE BLNKDISP
**
** BLANK FIELD ON DISPLAY
**
@ 3,10 SAY SPACE(LEN(CUSTOMER->NAME))
@ 4,12 SAY SPACE(LEN(CUSTOMER->OPTION))
@ 5,13 SAY SPACE(LEN(CUSTOMER->CORRECT))
RETURN
************************************************
PROCEDURE DISPDAT
**
** DISPLAY DATA IN RECORD
**
@ 3,10 SAY CUSTOMER->NAME
@ 4,12 SAY CUSTOMER->OPTION
@ 5,13 SAY CUSTOMER->CORRECT
RETURN
*************************************
***     END OF PROCEDURE FILE     ***
*************************************
