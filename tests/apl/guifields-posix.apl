#! -q
      ⍝ Calendars, DateTimePickers, Spinners and ButtonEdits sit in forms, which need windows
      'F'⎕WC'Form'
LIMIT ERROR: The object could not be created
|      'F'⎕WC'Form'
|         ∧
      ⍝ their values are checked first: day numbers run Monday 1 January 1900 (1) back to Sunday 31 December 1899 (0)
      2⎕NQ'#' 'IDNToDate' 1
1900 1 1 0
      2⎕NQ'#' 'IDNToDate' 0
1899 12 31 6
      ⍝ a Single calendar selects one day, from 1 January 1601 on
      'C'⎕WC'Calendar'('Style' 'Single')('SelDate' 10 20)
DOMAIN ERROR: There was an error processing the property at position 2 of the right argument
|      'C'⎕WC'Calendar'('Style' 'Single')('SelDate' 10 20)
|         ∧
      'C'⎕WC'Calendar'('SelDate' 10 20)('Style' 'Single')
DOMAIN ERROR
|      'C'⎕WC'Calendar'('SelDate' 10 20)('Style' 'Single')
|         ∧
      'C'⎕WC'Calendar'('Style' 'Multi')('SelDate' 10 20)
A Root cannot own a Calendar
DOMAIN ERROR
|      'C'⎕WC'Calendar'('Style' 'Multi')('SelDate' 10 20)
|         ∧
      'C'⎕WC'Calendar'('SelDate' ¯109206)
A Root cannot own a Calendar
DOMAIN ERROR
|      'C'⎕WC'Calendar'('SelDate' ¯109206)
|         ∧
      'C'⎕WC'Calendar'('SelDate' ¯109207)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'C'⎕WC'Calendar'('SelDate' ¯109207)
|         ∧
      'C'⎕WC'Calendar'('SelDate' 1 2 3)
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'C'⎕WC'Calendar'('SelDate' 1 2 3)
|         ∧
      ⍝ a Spinner's limits are in order, its step one number, its items at most a matrix
      'S'⎕WC'Spinner'('Limits' 0.5 10)('Step' 0.25)('Items' 'Red' 'Green' 'Blue')
A Root cannot own a Spinner
DOMAIN ERROR
|      'S'⎕WC'Spinner'('Limits' 0.5 10)('Step' 0.25)('Items' 'Red' 'Green' 'Blue')
|         ∧
      'S'⎕WC'Spinner'('Limits' 5 1)
DOMAIN ERROR: There was an error processing the property at position 1 of the right argument
|      'S'⎕WC'Spinner'('Limits' 5 1)
|         ∧
      'S'⎕WC'Spinner'('Step' 1 2)
LENGTH ERROR: There was an error processing the property at position 1 of the right argument
|      'S'⎕WC'Spinner'('Step' 1 2)
|         ∧
      'S'⎕WC'Spinner'('Items' (2 2 2⍴1))
RANK ERROR: There was an error processing the property at position 1 of the right argument
|      'S'⎕WC'Spinner'('Items'(2 2 2⍴1))
|         ∧
      ⎕WN'#'

