#! -script
#no final line feed
#< 1+2
3
#< ⎕←2
2
