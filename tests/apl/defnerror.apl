      ∇foo
defn error
#exit 2
