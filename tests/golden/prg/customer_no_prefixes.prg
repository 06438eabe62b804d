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
PUBLIC CUSTNO, NAME, CITY, STATE, ZIP, PHONE, BALANCE, CREDITLIM, JOINED, ACTIVE
RETURN
************************************************
PROCEDURE BLANK
**
** BLANK DATA VARIABLES
**
STORE SPACE(LEN(CUSTNO)) TO CUSTNO
STORE SPACE(LEN(NAME)) TO NAME
STORE SPACE(LEN(CITY)) TO CITY
STORE SPACE(LEN(STATE)) TO STATE
STORE SPACE(LEN(ZIP)) TO ZIP
STORE SPACE(LEN(PHONE)) TO PHONE
STORE 0 TO BALANCE
STORE 0 TO CREDITLIM
STORE DATE() TO JOINED
STORE .T. TO ACTIVE
RETURN
************************************************
PROCEDURE REC2BUF
**
** STORE RECORD TO BUFFER FOR EDITS
**
STORE CUSTNO TO CUSTNO
STORE NAME TO NAME
STORE CITY TO CITY
STORE STATE TO STATE
STORE ZIP TO ZIP
STORE PHONE TO PHONE
STORE BALANCE TO BALANCE
STORE CREDITLIM TO CREDITLIM
STORE JOINED TO JOINED
STORE ACTIVE TO ACTIVE
RETURN
************************************************
PROCEDURE BUF2REC
**
** REPLACE RECORD WITH BUFFER FROM EDITS
**
REPLACE CUSTNO WITH CUSTNO, NAME WITH NAME, CITY WITH CITY, STATE WITH STATE, ZIP WITH ZIP
REPLACE PHONE WITH PHONE, BALANCE WITH BALANCE, CREDITLIM WITH CREDITLIM, JOINED WITH JOINED
REPLACE ACTIVE WITH ACTIVE
RETURN
************************************************
PROCEDURE EDITDATA
**
** EDIT BUFFER
**
@ 3,20 GET NAME PICTURE '@!'
@ 4,20 GET BALANCE
@ 5,20 GET JOINED
@ 6,20 GET ACTIVE
@ 7,20 GET NOTES
@ 12,20 GET CUSTNO PICTURE '999999'
@ 13,20 GET CITY
@ 14,20 GET STATE PICTURE '!!'
@ 14,35 GET ZIP PICTURE '99999'
@ 15,20 GET PHONE PICTURE '999-999-9999'
@ 16,20 GET CREDITLIM PICTURE '99999' RANGE 0,50000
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
@ 8,5 SAY NAME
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
