# Writes OUTPUT, a module of the page that holds the examples of the folder
# EXAMPLES (examples/): their names, and their text as JavaScript strings.
# Run as cmake -DOUTPUT=... -DEXAMPLES=... -P examples.cmake.
set(text "// Made from examples/ by the build: the page's menu of examples.\nexport const examples = [\n")
file(GLOB files ${EXAMPLES}/*.lp)
list(SORT files)
foreach(file ${files})
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} content)
  string(REPLACE "\\" "\\\\" content "${content}")
  string(REPLACE "\"" "\\\"" content "${content}")
  string(REPLACE "\r" "\\r" content "${content}")
  string(REPLACE "\t" "\\t" content "${content}")
  string(REPLACE "\n" "\\n" content "${content}")
  string(APPEND text "  {name: \"${name}\", text: \"${content}\"},\n")
endforeach()
string(APPEND text "];\n")
file(WRITE ${OUTPUT} "${text}")
