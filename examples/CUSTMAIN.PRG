* CUSTMAIN.PRG: a small program over CUSTOMER.DBF that calls the procedures
* scriblet writes into CUSTOMER.PRG. SET FILECASE is Harbour's own: it opens
* CUSTOMER.DBF and CUSTOMER.DBT in capitals on Linux; leave it out in dBase III.
SET FILECASE UPPER
SET PROCEDURE TO CUSTOMER
USE CUSTOMER
DO PUBLIC
STORE ' ' TO CHOICE
DO WHILE CHOICE <> 'Q'
   CLEAR
   @ 1,5 SAY 'CUSTOMERS: ' + LTRIM(STR(RECCOUNT())) + ' records'
   STORE ' ' TO CHOICE
   @ 3,5 SAY '[A]dd  [E]dit  [Q]uit ' GET CHOICE PICTURE '!'
   READ
   DO CASE
   CASE CHOICE = 'A'
      CLEAR
      DO ADDREC
   CASE CHOICE = 'E'
      GO TOP
      DO EDIT
   ENDCASE
ENDDO
CLOSE DATABASES
RETURN
