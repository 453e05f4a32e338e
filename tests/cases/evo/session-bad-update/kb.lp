{ p(a). p(b). q. }
