#! -q
      ⍝ An OLEClient on the system's Scripting.Dictionary: its ClassID is the one its ProgID is registered with
      'd'⎕WC'OLEClient'('ClassName' 'Scripting.Dictionary')
      d.ClassID
{EE09B103-97E0-11CF-978F-00A02463E06F}
      'd'⎕WG'ClassName' 'InstanceMode' 'LateBind' 'Locale'
 Scripting.Dictionary  ExistingFirst  0 2048
      ⎕EX'd'
      ⍝ each way to the object that leads nowhere is a DOMAIN ERROR, and no object is left behind
      'd'⎕WC'OLEClient'('ClassName' 'No.Such')
DOMAIN ERROR: Cannot resolve name to a CLSID
|      'd'⎕WC'OLEClient'('ClassName' 'No.Such')
|         ∧
      'd'⎕WC'OLEClient'
DOMAIN ERROR: Cannot resolve name to a CLSID
|      'd'⎕WC'OLEClient'
|         ∧
      'd'⎕WC'OLEClient'('ClassID' 'junk')
DOMAIN ERROR: The CLSID is not in a valid format
|      'd'⎕WC'OLEClient'('ClassID' 'junk')
|         ∧
      'd'⎕WC'OLEClient'('ClassName' 'Scripting.Dictionary')('InstanceMode' 'ExistingOnly')
DOMAIN ERROR: There is no running instance of the server
|      'd'⎕WC'OLEClient'('ClassName' 'Scripting.Dictionary')('InstanceMode' 'ExistingOnly')
|         ∧
      'd'⎕WC'OLEClient'('Moniker' '::no such moniker::')
DOMAIN ERROR: There is no running instance of the server
|      'd'⎕WC'OLEClient'('Moniker' '::no such moniker::')
|         ∧
      ⎕NC'd'
0
      ⍝ a bad ClassID is forgiven when the ClassName resolves, and written over
      'd'⎕WC'OLEClient'('ClassID' 'junk')('ClassName' 'Scripting.Dictionary')
      d.ClassID
{EE09B103-97E0-11CF-978F-00A02463E06F}
