      ∇
defn error
#exit 2
