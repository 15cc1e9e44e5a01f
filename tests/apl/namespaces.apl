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
