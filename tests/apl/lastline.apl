#exit 3
#no final line feed
      1
1
      ⎕OFF 3
