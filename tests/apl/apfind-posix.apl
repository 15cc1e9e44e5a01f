#! -q WSPATH=nowhere;ap1;ap2/;;ap3
#in a fresh directory
      ⍝ An auxiliary processor's program is looked for as a workspace is: in each folder of WSPATH
      ⍝ (";" between them), first a file that may be run, then any file; a folder is passed over.
      ⎕SH 'mkdir -p ap1/apnone ap2 ap3 && printf ''#!/bin/sh\nprintf "\\0\\0\\0\\0\\0\\0\\0\\0"\n'' > ap2/apnone'
      ⎕SH 'chmod +x ap2/apnone && cp ap2/apnone ap2/apboth && cp ap2/apnone ap1/apboth && chmod -x ap1/apboth'
      ⎕SH 'cp ap1/apboth ap3/apread'
      ⍝ A processor announcing nothing binds nothing and gives its process number.
      0<'apnone' ⎕SH ''
1
      ⍝ The runnable file in ap2 comes before the one in ap1 that may not be run.
      0<'apboth' ⎕SH ''
1
      ⍝ Only a file that may not be run: found, and its start says why it failed.
      'apread' ⎕SH ''
DOMAIN ERROR: The program could not be created ("Permission denied")
|      'apread'⎕SH''
|              ∧
      ⍝ Nothing of that name: FILE ERROR from the system's last refusal.
      'apmissing' ⎕SH ''
FILE ERROR 2 No such file or directory
|      'apmissing'⎕SH''
|                 ∧
      ⎕EN
102
      ⍝ A name with a folder in it is tried as given, WSPATH or not.
      0<'ap2/apnone' ⎕SH ''
1
      'ap1/apboth' ⎕SH ''
DOMAIN ERROR: The program could not be created ("Permission denied")
|      'ap1/apboth'⎕SH''
|                  ∧
      'ap1/apnone' ⎕SH ''
FILE ERROR 21 Is a directory
|      'ap1/apnone'⎕SH''
|                  ∧
