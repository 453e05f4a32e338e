ok.
"a
b".
