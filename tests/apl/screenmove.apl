#! +s -q TERM=vt100
      ⍝ Arrow keys move between fields.  Keys that no file or pipe byte spells
      ⍝ are given as the first key of the read context; ER then ends the read.
      K←{(('ER' 'QT')(⍺,⊂⍵))⎕SR F}
      ⎕SM←4 3⍴'ab' 1 1 'cd' 1 5 'ef' 1 9 'gh' 3 5
      ⍝ RC at a field's right edge: the next field of the list with a position to the right.
      F←1 2 3 4
      1 1 2 K 'RC'
#< 
2 1 1  ER  0  0 0 0 0 
      ⍝ In list order, not the nearest on the screen.
      F←1 3 2 4
      1 1 2 K 'RC'
#< 
3 1 1  ER  0  0 0 0 0 
      F←1 2 3 4
      2 1 1 K 'DC'
#< 
4 1 1  ER  0  0 0 0 0 
      4 1 2 K 'UC'
#< 
2 1 2  ER  0  0 0 0 0 
      ⍝ Nothing lies that way: the cursor stays.
      1 1 1 K 'UC'
#< 
1 1 1  ER  0  0 0 0 0 
      1 1 1 K 'LC'
#< 
1 1 1  ER  0  0 0 0 0 
      ⍝ Inside a field the cursor moves one place; NS and NB never leave it.
      1 1 1 K 'RC'
#< 
1 1 2  ER  0  0 0 0 0 
      1 1 2 K 'NS'
#< 
1 1 2  ER  0  0 0 0 0 
      ⍝ Behaviour 128 keeps keyboard arrows in the field; a key of the context still leaves it.
      ⎕SM←2 7⍴'ab' 1 1 0 0 0 128 'cd' 1 5 0 0 0 0
      F←1 2
      1 1 2 K 'RC'
#< 
2 1 1  ER  0  0 0 
      ⍝ Button fields are passed over.
      ⎕SM←3 7⍴'ab' 1 1 0 0 0 0 'cd' 1 5 0 0 0 64 'ef' 1 9 0 0 0 0
      F←1 2 3
      1 1 2 K 'RC'
#< 
3 1 1  ER  0  0 0 0 
      ⍝ A field wider than its window scrolls to show the cursor; column 11 follows.
      ⎕SM←1 11⍴'abcdefghijklmnopqrst' 1 1 1 5 0 0 0 0 1 1
      F←1
      1 1 5 K 'RC'
#< 
1 1 6  ER  0 0
      ⎕SM[1;11]
2
      1 1 1 K 'RL'
#< 
1 1 20  ER  0 0
      ⎕SM[1;11]
16
      1 1 20 K 'LL'
#< 
1 1 1  ER  0 0
      ⎕SM[1;11]
1
      ⍝ RS and LS page by the window less one, the cursor keeping its place on the screen.
      1 1 2 K 'RS'
#< 
1 1 6  ER  0 0
      ⎕SM[1;11]
5
      1 1 7 K 'LS'
#< 
1 1 3  ER  0 0
      ⎕SM[1;11]
1
      ⍝ At the end of the contents the page key goes to the window's edge.
      1 1 1 K 'LS'
#< 
1 1 1  ER  0 0
      1 1 18 K 'RS'
#< 
1 1 20  ER  0 0
      ⍝ EN and ST: the end and the start of what the window shows.
      1 1 18 K 'ST'
#< 
1 1 16  ER  0 0
      1 1 16 K 'EN'
#< 
1 1 20  ER  0 0
      ⍝ A context position outside the window scrolls it into view.
      1 1 3 K 'HO'
#< 
1 1 1  ER  0 0
      ⎕SM[1;11]
1
      ⍝ Numbers scroll by rows; a field of the same vertical group (column 12) scrolls with it.
      ⎕SM←2 12⍴(⍳6) 1 1 2 5 0 0 0 0 1 1 1 (⍳6) 1 10 2 5 0 0 0 0 1 1 1
      F←1
      1 2 1 K 'DC'
#< 
1 3 1  ER  0 0
      ⎕SM[;10]
2 2
      1 3 1 K 'DL'
#< 
1 6 1  ER  0 0
      ⎕SM[;10]
5 5
      1 6 1 K 'US'
#< 
1 5 1  ER  0 0
      ⎕SM[;10]
4 4
      ⍝ A field that runs off the screen scrolls within what the screen shows of it.
      ⎕SM←1 11⍴'abcdefghij' 1 75 1 10 0 0 0 0 1 1
      1 1 9 K 'RC'
#< 
1 1 10  ER  0 0
      ⎕SM[1;11]
6
      ⍝ ER inside a field with another line below goes to the start of that line;
      ⍝ a line-oriented field (4096) with behaviour 1 is left there once typed.
      ⎕SM←1 7⍴(2 4⍴'abcdefgh') 1 1 0 0 0 4096
      (⊂'QT' 'EP')⎕SR 1
#< x
#< 
1 2 1  EP  0 1
|      
      ⎕SM[1;1]
 xbcd 
 efgh 
      ⎕SM[1;7]←4097
      (⊂'QT' 'EP')⎕SR 1
#< y
1 1 2  ER  1 1
      ⍝ A sub-form in the read: its positions are the corners of its fields.
      ⍝ Arrows go to the nearest corner that way on the cursor's row or column.
      ⎕SM←2 5⍴'xy' 1 1 0 0 (3 3⍴'aa' 1 1 'bb' 1 5 'cc' 2 1) 2 2 2 10
      F←1 2
      2 1 1 K 'RC'
#< 
2 1 5  ER  0  0 0 
      2 1 5 K 'LC'
#< 
2 1 1  ER  0  0 0 
      2 1 1 K 'DC'
#< 
2 2 1  ER  0  0 0 
      ⍝ No corner below in that column, and no field below the sub-form.
      2 1 5 K 'DC'
#< 
2 1 5  ER  0  0 0 
      ⍝ From outside, the nearest corner below; out of it, the field above.
      1 1 1 K 'DC'
#< 
2 1 1  ER  0  0 0 
      2 1 1 K 'UC'
#< 
1 1 2  ER  0  0 0 
      ⍝ Limit keys: the field on the row that ends furthest right, the top one in the column.
      2 1 1 K 'RL'
#< 
2 1 5  ER  0  0 0 
      2 2 1 K 'UL'
#< 
2 1 1  ER  0  0 0 
      ⍝ A context position that is no corner starts at the corner nearest the origin.
      2 1 2 K 'RC'
#< 
2 1 5  ER  0  0 0 
      ⍝ A corner outside the sub-form's window scrolls it; column 11 follows.
      ⎕SM←2 11⍴'xy' 1 1 0 0 0 0 0 0 1 1 (3 3⍴'aa' 1 1 'bb' 1 5 'cc' 2 1) 2 2 2 3 0 0 0 0 1 1
      2 1 1 K 'RC'
#< 
2 1 5  ER  0  0 0 
      ⎕SM[2;11]
3
      2 1 5 K 'LC'
#< 
2 1 1  ER  0  0 0 
      ⎕SM[2;11]
1
      ⍝ Page keys in a sub-form go about a window along the cursor's row; the
      ⍝ field reached scrolls into view whole.
      ⎕SM←1 11⍴(5 3⍴'aa' 1 1 'bb' 1 4 'cc' 1 7 'dd' 1 10 'ee' 1 13) 2 2 1 6 0 0 0 0 1 1
      F←1
      1 1 1 K 'RS'
#< 
1 1 7  ER  0 0
      ⎕SM[1;11]
3
      1 1 7 K 'RS'
#< 
1 1 10  ER  0 0
      ⎕SM[1;11]
6
      1 1 10 K 'LS'
#< 
1 1 4  ER  0 0
      ⎕SM[1;11]
4
      1 1 4 K 'LL'
#< 
1 1 1  ER  0 0
      ⎕SM[1;11]
1
      1 1 1 K 'RL'
#< 
1 1 13  ER  0 0
      ⎕SM[1;11]
9
      ⍝ ER that is no exit key goes to the first field of the sub-form's next row.
      ⎕SM←2 5⍴'xy' 1 1 0 0 (3 3⍴'aa' 1 1 'bb' 1 5 'cc' 2 1) 2 2 2 10
      (('QT' 'EP')(2 1 5))⎕SR 1 2
#< 
#< 
2 2 1  EP  0  0 0 
|      
