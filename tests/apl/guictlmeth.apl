#! -q
      ⍝ Methods of progress bars, calendars and property sheets do nothing and give 1 on objects that are not theirs
      ⎕←2⎕NQ'#' 'ProgressStep'
1
      ⎕←2⎕NQ'#' 'GetVisibleRange'
1
      ⎕←2⎕NQ'#' 'GetMinSize'
1
      ⎕←2⎕NQ'#' 'SetWizard' 0 1 1 'Done'
1
      ⎕←2⎕NQ'#' 'SetFinishText' 'Done'
1
      ⎕←2⎕NQ'#' 'CancelToClose'
1
      ⍝ and so do the methods of tree and list items, splitters and the Status window
      ⎕←{2⎕NQ'#' ⍵ 1 1 1}¨'GetItemState' 'SetItemState' 'GetParentItem' 'GetItemHandle' 'ShowItem' 'Expanding' 'Retracting'
1 1 1 1 1 1 1
      ⎕←{2⎕NQ'#' ⍵ 1 1 1}¨'SetItemPosition' 'GetItemPosition' 'Update' 'BeginEditLabel' 'Splitting' 'EndSplit' 'Clear'
1 1 1 1 1 1 1
      ⍝ A Grid's cells are asked only of a Grid
      ⎕←{2⎕NQ'#' ⍵ 1 1}¨'RowChange' 'ColChange' 'CellFromPoint' 'GetCellRect'
1 1 1 1
      'N'⎕WC'NameSpace'
      ⎕←2⎕NQ'N' 'ProgressStep'
1
      ⎕←2⎕NQ'N' 'GetMinSize'
1
      ⍝ A context menu is a window's own: without a window the methods open nothing and give 1
      ⎕←{2⎕NQ'N' ⍵ '' 10 20}¨'ContextMenu' 'FrameContextMenu'
1 1
      ⎕←2⎕NQ'#' 'ContextMenu'
1
      ⍝ Day states are a Calendar's: the method fails on any other object
      2⎕NQ'#' 'GetDayStates' 0 0 36584
DOMAIN ERROR
|      2 ⎕NQ'#' 'GetDayStates' 0 0 36584
|        ∧
      2⎕NQ'N' 'GetDayStates' 0 0 (36584 36585)
DOMAIN ERROR
|      2 ⎕NQ'N' 'GetDayStates' 0 0(36584 36585)
|        ∧
      ⍝ and the workspace is as it was
      ⎕WN'#'
 N 
