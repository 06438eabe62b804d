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
PUBLIC MFIRST_NAME, MLAST_NAME, MADDRESS, MCITY, MSTATE, MZIP
RETURN
************************************************
PROCEDURE BLANK
**
** BLANK DATA VARIABLES
**
STORE SPACE(LEN(FIRST_NAME)) TO MFIRST_NAME
STORE SPACE(LEN(LAST_NAME)) TO MLAST_NAME
STORE SPACE(LEN(ADDRESS)) TO MADDRESS
STORE SPACE(LEN(CITY)) TO MCITY
STORE SPACE(LEN(STATE)) TO MSTATE
STORE SPACE(LEN(ZIP)) TO MZIP
RETURN
************************************************
PROCEDURE REC2BUF
**
** STORE RECORD TO BUFFER FOR EDITS
**
STORE FIRST_NAME TO MFIRST_NAME
STORE LAST_NAME TO MLAST_NAME
STORE ADDRESS TO MADDRESS
STORE CITY TO MCITY
STORE STATE TO MSTATE
STORE ZIP TO MZIP
RETURN
************************************************
PROCEDURE BUF2REC
**
** REPLACE RECORD WITH BUFFER FROM EDITS
**
REPLACE FIRST_NAME WITH MFIRST_NAME, LAST_NAME WITH MLAST_NAME, ADDRESS WITH MADDRESS
REPLACE CITY WITH MCITY, STATE WITH MSTATE, ZIP WITH MZIP
RETURN
************************************************
PROCEDURE EDITDATA
**
** EDIT BUFFER
**
@ 7,5 SAY 'The first name is ' GET MFIRST_NAME
@ 7,45 SAY "The last name is " GET MLAST_NAME
@ 9,8 SAY [The address is] GET MADDRESS PICTURE '@!'
@ 11,5 SAY 'City' GET MCITY
@ 11,45 SAY 'State ' GET MSTATE PICTURE '!!'
@ 11,60 SAY 'ZIP code ' GET MZIP PICTURE '99999'
READ
RETURN
************************************************
PROCEDURE DISPSCRN
**
** DISPLAY SCREEN FOR FIELD LAYOUT
**
CLEAR
@ 5,10 SAY 'This is a custom entry screen for the NAMES file.'
@ 7,5 SAY 'The first name is '
@ 7,45 SAY "The last name is "
@ 9,8 SAY [The address is]
@ 11,5 SAY 'City'
@ 11,45 SAY 'State '
@ 11,60 SAY 'ZIP code '
RETURN
************************************************
PROCEDURE BLNKDISP
**
** BLANK FIELD ON DISPLAY
**
@ 7,24 SAY SPACE(LEN(NAMES->FIRST_NAME))
@ 7,63 SAY SPACE(LEN(NAMES->LAST_NAME))
@ 9,23 SAY SPACE(LEN(NAMES->ADDRESS))
@ 11,10 SAY SPACE(LEN(NAMES->CITY))
@ 11,52 SAY SPACE(2)   &&STATE
@ 11,70 SAY SPACE(5)   &&ZIP
RETURN
************************************************
PROCEDURE DISPDAT
**
** DISPLAY DATA IN RECORD
**
@ 7,24 SAY NAMES->FIRST_NAME
@ 7,63 SAY NAMES->LAST_NAME
@ 9,23 SAY NAMES->ADDRESS PICTURE '@!'
@ 11,10 SAY NAMES->CITY
@ 11,52 SAY NAMES->STATE PICTURE '!!'
@ 11,70 SAY NAMES->ZIP PICTURE '99999'
RETURN
*************************************
***     END OF PROCEDURE FILE     ***
*************************************
