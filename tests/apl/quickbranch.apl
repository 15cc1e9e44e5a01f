#! -q
      ⍝ a line that is only the branch →(a f b)/x, f a comparison of simple real scalars, runs as the executor runs it: to a label or a line number, out of the function at 0 or past the last line, on to the next line when the comparison is false
      ⎕FX 'r←brsum n;i;s' 's←0' 'i←0' 'L:i←i+1' 's←s+i' '→(i<n)/L' 'r←s'
brsum
      (brsum 1000)(brsum 1)(brsum 0)
500500 1 1
      ⎕FX 'r←to x' 'r←0' '→(x≥1)/4' 'r←1' '→(x≥2)/0' 'r←r,2' '→(x≥3)/99' 'r←r,3' '→(x≥4)/65536' 'r←r,4'
to
      to¨0 1 2 3 4
 1 2 3 4  0 2 3 4  0 0 0
      ⍝ the plain branch →x, to a label, 0, a line past the end or a line held in a variable
      ⎕FX 'r←uncond n;i' 'r←0' 'i←0' 'L:i←i+1' 'r←r+i' '→(i≥n)/0' '→L'
uncond
      ⎕FX 'r←plain x;t' 't←x' 'r←1' '→t' 'r←2' '→0' 'r←3'
plain
      (uncond 100)(plain¨0 5 6 7 99)
5050  1 1 3 1 1 
      ⍝ every comparison, whole numbers and floats, floats under the comparison tolerance
      ⎕FX 'r←cmp x;a' 'r←⍬' 'a←2' '→(x<a)/L1' 'r←r,1' 'L1:→(x≤a)/L2' 'r←r,2' 'L2:→(x>a)/L3' 'r←r,3' 'L3:→(x≥a)/L4' 'r←r,4' 'L4:→(x≠a)/L5' 'r←r,5' 'L5:→(x=a)/L6' 'r←r,6' 'L6:r←r,7'
cmp
      cmp¨1 2 3 1.5 2.5 (1=1) 2147483647 ¯2147483648
 3 4 6 7  1 3 5 7  1 2 6 7  3 4 6 7  1 2 6 7  3 4 6 7  1 2 6 7  3 4 6 7 
      ⎕FX 'r←tol x;y' 'y←1+1E¯15' 'r←0' '→(x=y)/L' 'r←1' 'L:r←r,x' '→(x≠y)/0' 'r←r,9'
tol
      (tol 1)(tol 1.1)
 0 1 9  1 1.1 
      ⎕FX 'r←comment x' 'r←1' '→(x>0)/0 ⍝ leave early' 'r←2'
comment
      comment¨0 1
2 1
      ⍝ the target a variable or a label; one that is not a whole number, or a condition that is not a simple scalar, is the executor's
      ⎕FX 'r←tgt x;t' 't←x' 'r←0' '→(1=1)/t' 'r←1' 'r←r,2'
tgt
      tgt¨0 4 5 6
0  1 2  0 2  0
      tgt 2.5
DOMAIN ERROR
tgt[3] →(1=1)/t
|       ∧
      →
      tgt 'a'
DOMAIN ERROR
tgt[3] →(1=1)/t
|       ∧
      →
      ⎕FX 'r←vecs x;i' 'r←0' 'i←1 2' '→(x<i)/4' 'r←1' 'r←r,2'
vecs
      vecs¨0 1.5 5
 1 2  1 2  1 2 
      ⎕FX 'r←bad x;c' 'c←x' 'r←0' '→(c<2)/0' 'r←1'
bad
      bad 'a'
DOMAIN ERROR
bad[3] →(c<2)/0
|          ∧
      →
      bad 1 2 3
0
      ⍝ out of a :For loop to a label
      ⎕FX 'r←outfor n;i' 'r←⍬' ':For i :In ⍳n' 'r←r,i' '→(i≥3)/OUT' ':EndFor' 'OUT:r←r,99'
outfor
      (outfor 2)(outfor 5)
 1 2 99  1 2 3 99 
      ⍝ a trap set in the loop's function catches an error of another line and branches back into the loop
      ⎕FX 'r←traploop n;i;⎕TRAP' '⎕TRAP←11 ''E'' ''→ERR''' 'r←0' 'i←0' 'L:i←i+1' 'r←r+÷i-2' '→(i<n)/L' '→0' 'ERR:r←r+100' '→(i<n)/L'
traploop
      traploop 4
100.5
      ⍝ a stop and a trace on the branch line still act
      ⎕FX 'r←stopbr x' 'r←1' '→(x>0)/0' 'r←2'
stopbr
      2 ⎕STOP 'stopbr'
      stopbr 1

stopbr[2]
      ⎕LC
2
      →⎕LC
1
      0 ⎕STOP 'stopbr'
      2 ⎕TRACE 'stopbr'
      stopbr 1
stopbr[2]
1
      stopbr 0
stopbr[2]
2
      0 ⎕TRACE 'stopbr'
      ⍝ the profile counts every line run, the branch lines among them
      z←⎕PROFILE 'start' 'none'
      z←brsum 3
      ⎕PROFILE 'stop'
      (⎕PROFILE 'data')[;1 2 3]
 #.brsum     1
 #.brsum  1  1
 #.brsum  2  1
 #.brsum  3  3
 #.brsum  4  3
 #.brsum  5  3
 #.brsum  6  1
      ⎕PROFILE 'clear'
