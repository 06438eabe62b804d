********************************************************************
****                                                            ****
***   PROCEDURE FILE CREATED WITH SCRIBLET                       ***
****                                                            ****
********************************************************************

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
STORE ' ' TO OPTION
STORE ' ' TO CORRECT
STORE RECNO() TO RECN
CLEAR
DO DISPSCRN
SET COLOR TO W+/N
DO DISPDAT
SET COLOR TO W/N
DO WHILE OPTION<>'M'
   IF RECNO()<>RECN
      SET COLOR TO W+/N
      DO DISPDAT
      SET COLOR TO W/N
      RECN=RECNO()
   ENDIF
   STORE ' ' TO OPTION
   DO WHILE .NOT. OPTION$'+-PEDM'
     STORE ' ' TO OPTION
     @ 24,1 say '[+]Next  [-]Prev   [E]dit  [D]elete  [M]ain Menu' GET OPTION PICT '!'
     READ
   ENDDO
   IF OPTION='+' .AND. .NOT. EOF()
      SKIP
      IF EOF().AND. .NOT. BOF()
         SKIP -1
      ENDIF
   ENDIF
   IF OPTION='-' .AND. .NOT. BOF()
      SKIP -1
   ENDIF
   IF OPTION='E'
      DO REC2BUF
      RECN=-1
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
   IF OPTION='D'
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
PUBLIC MNAME, MBALANCE, MJOINED, MACTIVE
RETURN
************************************************
PROCEDURE BLANK
**
** BLANK DATA VARIABLES
**
STORE SPACE(LEN(NAME)) TO MNAME
STORE 0 TO MBALANCE
STORE DATE() TO MJOINED
STORE .T. TO MACTIVE
RETURN
************************************************
PROCEDURE REC2BUF
**
** STORE RECORD TO BUFFER FOR EDITS
**
STORE NAME TO MNAME
STORE BALANCE TO MBALANCE
STORE JOINED TO MJOINED
STORE ACTIVE TO MACTIVE
RETURN
************************************************
PROCEDURE BUF2REC
**
** REPLACE RECORD WITH BUFFER FROM EDITS
**
REPLACE NAME WITH MNAME, BALANCE WITH MBALANCE, JOINED WITH MJOINED, ACTIVE WITH MACTIVE
RETURN
************************************************
PROCEDURE EDITDATA
**
** EDIT BUFFER
**
@ 3,20 GET MNAME PICTURE '@!'
@ 4,20 GET MBALANCE PICTURE '9999999999'
@ 5,20 GET MJOINED
@ 6,20 GET MACTIVE
* NOTES is a memo field: not edited here
@ 3,20 get MNAME
READ
RETURN
************************************************
PROCEDURE DISPSCRN
**
** DISPLAY SCREEN FOR FIELD LAYOUT
**
CLEAR
@ 2,1 TO 10,60 DOUBLE
@ 3,5 SAY 'Name'
@ 8,5 SAY CUSTOMER->NAME
RETURN
************************************************
PROCEDURE BLNKDISP
**
** BLANK FIELD ON DISPLAY
**
@ 3,20 SAY SPACE(LEN(CUSTOMER->NAME))
@ 4,20 SAY SPACE(10)   &&BALANCE
@ 5,20 SAY SPACE(8)   &&JOINED
@ 6,20 SAY SPACE(1)   &&ACTIVE
@ 7,20 SAY SPACE(5)   &&NOTES
@ 3,20 SAY SPACE(LEN(CUSTOMER->NAME))
RETURN
************************************************
PROCEDURE DISPDAT
**
** DISPLAY DATA IN RECORD
**
@ 3,20 SAY CUSTOMER->NAME PICTURE '@!'
@ 4,20 SAY CUSTOMER->BALANCE
@ 5,20 SAY CUSTOMER->JOINED
@ 6,20 SAY CUSTOMER->ACTIVE
@ 7,20 SAY CUSTOMER->NOTES
@ 3,20 SAY CUSTOMER->NAME
RETURN
*************************************
***     END OF PROCEDURE FILE     ***
*************************************
