#! -q QUOREL_PIXEL_TYPE=Prop
      ⍝ A pixel type setting that names neither pixel system leaves Pixel meaning RealPixel
      2035⌶'ScaledPixel'
RealPixel
      2035⌶'RealPixel'
ScaledPixel
