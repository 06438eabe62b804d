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
PUBLIC MNAME, MAMOUNT, MJOINED
RETURN
************************************************
PROCEDURE BLANK
**
** BLANK DATA VARIABLES
**
STORE SPACE(LEN(NAME)) TO MNAME
STORE 0.00 TO MAMOUNT
STORE DATE() TO MJOINED
RETURN
************************************************
PROCEDURE REC2BUF
**
** STORE RECORD TO BUFFER FOR EDITS
**
STORE NAME TO MNAME
STORE AMOUNT TO MAMOUNT
STORE JOINED TO MJOINED
RETURN
************************************************
PROCEDURE BUF2REC
**
** REPLACE RECORD WITH BUFFER FROM EDITS
**
REPLACE NAME WITH MNAME, AMOUNT WITH MAMOUNT, JOINED WITH MJOINED
RETURN
************************************************
PROCEDURE EDITDATA
**
** EDIT BUFFER
**
@ 1,1 GET MNAME PICTURE ""
@ 1,25 GET MAMOUNT PICTURE "99999.99"
@ 1,50 GET MJOINED PICTURE ""
@ 2,1 GET MNAME PICTURE ''
@ 2,25 GET MAMOUNT PICTURE '99999.99'
@ 2,50 GET MJOINED PICTURE ''
@ 3,1 GET MNAME PICTURE []
@ 3,25 GET MAMOUNT PICTURE [99999.99]
@ 3,50 GET MJOINED PICTURE []
@ 4,1 GET MNAME PICTURE " "
@ 4,25 GET MAMOUNT PICTURE "99999.99"
@ 4,50 GET MJOINED PICTURE " "
@ 5,1 GET MNAME PICTURE "@"
@ 5,25 GET MAMOUNT PICTURE "@ 99999.99"
@ 5,50 GET MJOINED PICTURE "@"
@ 6,1 GET MNAME PICTURE "@!"
@ 6,25 GET MAMOUNT PICTURE "@! 99999.99"
@ 6,50 GET MJOINED PICTURE "@!"
@ 7,1 GET MNAME PICTURE "@Z"
@ 7,25 GET MAMOUNT PICTURE "@Z 99999.99"
@ 7,50 GET MJOINED PICTURE "@Z"
@ 8,1 GET MNAME PICTURE "@Z "
@ 8,25 GET MAMOUNT PICTURE "@Z 99999.99"
@ 8,50 GET MJOINED PICTURE "@Z "
@ 9,1 GET MNAME PICTURE "99.99"
@ 9,25 GET MAMOUNT PICTURE "99.99"
@ 9,50 GET MJOINED PICTURE "99.99"
@ 10,1 GET MNAME PICTURE "@Z 99.99"
@ 10,25 GET MAMOUNT PICTURE "@Z 99.99"
@ 10,50 GET MJOINED PICTURE "@Z 99.99"
READ
RETURN
************************************************
PROCEDURE DISPSCRN
**
** DISPLAY SCREEN FOR FIELD LAYOUT
**
CLEAR
@ 11,1 SAY NAME PICTURE ""
@ 12,1 SAY 'Amount' PICTURE []
RETURN
************************************************
PROCEDURE BLNKDISP
**
** BLANK FIELD ON DISPLAY
**
@ 1,1 SAY SPACE(LEN(T->NAME))
@ 1,25 SAY SPACE(8)   &&AMOUNT
@ 1,50 SAY SPACE(8)   &&JOINED
@ 2,1 SAY SPACE(LEN(T->NAME))
@ 2,25 SAY SPACE(8)   &&AMOUNT
@ 2,50 SAY SPACE(8)   &&JOINED
@ 3,1 SAY SPACE(LEN(T->NAME))
@ 3,25 SAY SPACE(8)   &&AMOUNT
@ 3,50 SAY SPACE(8)   &&JOINED
@ 4,1 SAY SPACE(1)   &&NAME
@ 4,25 SAY SPACE(1)   &&AMOUNT
@ 4,50 SAY SPACE(1)   &&JOINED
@ 5,1 SAY SPACE(LEN(T->NAME))
@ 5,25 SAY SPACE(8)   &&AMOUNT
@ 5,50 SAY SPACE(8)   &&JOINED
@ 6,1 SAY SPACE(LEN(T->NAME))
@ 6,25 SAY SPACE(8)   &&AMOUNT
@ 6,50 SAY SPACE(8)   &&JOINED
@ 7,1 SAY SPACE(LEN(T->NAME))
@ 7,25 SAY SPACE(8)   &&AMOUNT
@ 7,50 SAY SPACE(8)   &&JOINED
@ 8,1 SAY SPACE(LEN(T->NAME))
@ 8,25 SAY SPACE(8)   &&AMOUNT
@ 8,50 SAY SPACE(8)   &&JOINED
@ 9,1 SAY SPACE(5)   &&NAME
@ 9,25 SAY SPACE(5)   &&AMOUNT
@ 9,50 SAY SPACE(5)   &&JOINED
@ 10,1 SAY SPACE(5)   &&NAME
@ 10,25 SAY SPACE(5)   &&AMOUNT
@ 10,50 SAY SPACE(5)   &&JOINED
RETURN
************************************************
PROCEDURE DISPDAT
**
** DISPLAY DATA IN RECORD
**
@ 1,1 SAY T->NAME PICTURE ""
@ 1,25 SAY T->AMOUNT PICTURE ""
@ 1,50 SAY T->JOINED PICTURE ""
@ 2,1 SAY T->NAME PICTURE ''
@ 2,25 SAY T->AMOUNT PICTURE ''
@ 2,50 SAY T->JOINED PICTURE ''
@ 3,1 SAY T->NAME PICTURE []
@ 3,25 SAY T->AMOUNT PICTURE []
@ 3,50 SAY T->JOINED PICTURE []
@ 4,1 SAY T->NAME PICTURE " "
@ 4,25 SAY T->AMOUNT PICTURE " "
@ 4,50 SAY T->JOINED PICTURE " "
@ 5,1 SAY T->NAME PICTURE "@"
@ 5,25 SAY T->AMOUNT PICTURE "@"
@ 5,50 SAY T->JOINED PICTURE "@"
@ 6,1 SAY T->NAME PICTURE "@!"
@ 6,25 SAY T->AMOUNT PICTURE "@!"
@ 6,50 SAY T->JOINED PICTURE "@!"
@ 7,1 SAY T->NAME PICTURE "@Z"
@ 7,25 SAY T->AMOUNT PICTURE "@Z"
@ 7,50 SAY T->JOINED PICTURE "@Z"
@ 8,1 SAY T->NAME PICTURE "@Z "
@ 8,25 SAY T->AMOUNT PICTURE "@Z "
@ 8,50 SAY T->JOINED PICTURE "@Z "
@ 9,1 SAY T->NAME PICTURE "99.99"
@ 9,25 SAY T->AMOUNT PICTURE "99.99"
@ 9,50 SAY T->JOINED PICTURE "99.99"
@ 10,1 SAY T->NAME PICTURE "@Z 99.99"
@ 10,25 SAY T->AMOUNT PICTURE "@Z 99.99"
@ 10,50 SAY T->JOINED PICTURE "@Z 99.99"
RETURN
*************************************
***     END OF PROCEDURE FILE     ***
*************************************
