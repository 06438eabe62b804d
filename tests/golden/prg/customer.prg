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
PUBLIC MCUSTNO, MNAME, MCITY, MSTATE, MZIP, MPHONE, MBALANCE, MCREDITLIM, MJOINED
PUBLIC MACTIVE
RETURN
************************************************
PROCEDURE BLANK
**
** BLANK DATA VARIABLES
**
STORE SPACE(LEN(CUSTNO)) TO MCUSTNO
STORE SPACE(LEN(NAME)) TO MNAME
STORE SPACE(LEN(CITY)) TO MCITY
STORE SPACE(LEN(STATE)) TO MSTATE
STORE SPACE(LEN(ZIP)) TO MZIP
STORE SPACE(LEN(PHONE)) TO MPHONE
STORE 0 TO MBALANCE
STORE 0 TO MCREDITLIM
STORE DATE() TO MJOINED
STORE .T. TO MACTIVE
RETURN
************************************************
PROCEDURE REC2BUF
**
** STORE RECORD TO BUFFER FOR EDITS
**
STORE CUSTNO TO MCUSTNO
STORE NAME TO MNAME
STORE CITY TO MCITY
STORE STATE TO MSTATE
STORE ZIP TO MZIP
STORE PHONE TO MPHONE
STORE BALANCE TO MBALANCE
STORE CREDITLIM TO MCREDITLIM
STORE JOINED TO MJOINED
STORE ACTIVE TO MACTIVE
RETURN
************************************************
PROCEDURE BUF2REC
**
** REPLACE RECORD WITH BUFFER FROM EDITS
**
REPLACE CUSTNO WITH MCUSTNO, NAME WITH MNAME, CITY WITH MCITY, STATE WITH MSTATE
REPLACE ZIP WITH MZIP, PHONE WITH MPHONE, BALANCE WITH MBALANCE, CREDITLIM WITH MCREDITLIM
REPLACE JOINED WITH MJOINED, ACTIVE WITH MACTIVE
RETURN
************************************************
PROCEDURE EDITDATA
**
** EDIT BUFFER
**
@ 3,20 GET MNAME PICTURE '@!'
@ 4,20 GET MBALANCE
@ 5,20 GET MJOINED
@ 6,20 GET MACTIVE
@ 7,20 GET MNOTES
@ 12,20 GET MCUSTNO PICTURE '999999'
@ 13,20 GET MCITY
@ 14,20 GET MSTATE PICTURE '!!'
@ 14,35 GET MZIP PICTURE '99999'
@ 15,20 GET MPHONE PICTURE '999-999-9999'
@ 16,20 GET MCREDITLIM PICTURE '99999' RANGE 0,50000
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
@ 8,5 SAY MNAME
@ 3,20 get CUSTOMER->NAME
@ 4,5 SAY 'Balance'
@ 5,5 SAY 'Joined'
@ 6,5 SAY 'Active'
@ 7,5 SAY 'Notes'
@ 11,1 TO 17,60
@ 12,5 SAY 'Number'
@ 13,5 SAY 'City'
@ 14,5 SAY 'State'
@ 14,30 SAY 'Zip'
@ 15,5 SAY 'Phone'
@ 16,5 SAY 'Credit limit'
RETURN
************************************************
PROCEDURE BLNKDISP
**
** BLANK FIELD ON DISPLAY
**
@ 3,20 SAY SPACE(LEN(CUSTOMER->NAME))
@ 4,20 SAY SPACE(10)   &&BALANCE
@ 5,20 SAY SPACE(8)   &&JOINED
@ 6,20 SAY SPACE(3)   &&ACTIVE
@ 7,20 SAY SPACE(5)   &&NOTES
@ 12,20 SAY SPACE(LEN(CUSTOMER->CUSTNO))
@ 13,20 SAY SPACE(LEN(CUSTOMER->CITY))
@ 14,20 SAY SPACE(LEN(CUSTOMER->STATE))
@ 14,35 SAY SPACE(LEN(CUSTOMER->ZIP))
@ 15,20 SAY SPACE(LEN(CUSTOMER->PHONE))
@ 16,20 SAY SPACE(8)   &&CREDITLIM
RETURN
************************************************
PROCEDURE DISPDAT
**
** DISPLAY DATA IN RECORD
**
@ 3,20 SAY CUSTOMER->NAME PICTURE '@!'
@ 4,20 SAY CUSTOMER->BALANCE
@ 5,20 SAY customer->JOINED
@ 6,20 SAY CUSTOMER->ACTIVE
@ 7,20 SAY CUSTOMER->NOTES
@ 12,20 SAY CUSTOMER->CUSTNO PICTURE '999999'
@ 13,20 SAY CUSTOMER->CITY
@ 14,20 SAY CUSTOMER->STATE PICTURE '!!'
@ 14,35 SAY CUSTOMER->ZIP PICTURE '99999'
@ 15,20 SAY CUSTOMER->PHONE PICTURE '999-999-9999'
@ 16,20 SAY CUSTOMER->CREDITLIM PICTURE '99999'
RETURN
*************************************
***     END OF PROCEDURE FILE     ***
*************************************
