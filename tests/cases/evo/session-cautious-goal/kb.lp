{ p(a). p(b). g. }
