#! -q ZOLT_SPAWNED=1
      ⍝ Under a Zolt client there is no interactive shell; commands still run.
      )SH
Feature disabled in this environment
      )CMD
Feature disabled in this environment
      )SH echo ok
ok
