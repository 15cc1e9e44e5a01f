      )ns a.b
#.a.b
      )cs a
#.a
      )ns
#.a
      )cs
#
      )cs a.b
#.a.b
      )cs ##
#.a
      )cs -
#.a.b
      )cs #
#
      )cs nosuch
Namespace does not exist
      )cs a.nosuch
Namespace does not exist
      )ns
#
      x←1
      )ns x.y
#.x.y
      )CS #.a.b.##
#.a
      )ns a b
unacceptable char
      )NS 1x
unacceptable char
      )ns ⍺
unacceptable char
      )ns 'q'
unacceptable char
      )ns c∘d
unacceptable char
      )ns q.
unacceptable char
      )ns q.1x
unacceptable char
      )cs q
Namespace does not exist
      )ns  q . r
#.a.q.r
      )ns ⎕SE.x
⎕SE.x
      )cs ⎕se
⎕SE
      )cs #.a
#.a
      )ns
#.a
