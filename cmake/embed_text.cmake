# Writes a C++ source that defines std::string_view constants holding text files byte for
# byte, so that a style sheet or a script stays a file of its own that its tools can check:
#   cmake -DOUTPUT=FILE.cc -DHEADER=folder/declarations.h -DNAMESPACE=name
#         "-DENTRIES=kName=/path/file.css|kOther=/path/file.js" -P embed_text.cmake
# HEADER declares each constant (extern const std::string_view kName;).
foreach(required OUTPUT HEADER NAMESPACE ENTRIES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "embed_text.cmake needs -D${required}=...")
  endif()
endforeach()
string(REPLACE "|" ";" entries "${ENTRIES}")
set(sources "")
set(definitions "")
foreach(entry IN LISTS entries)
  string(REGEX MATCH "^([A-Za-z_][A-Za-z0-9_]*)=(.+)$" matched "${entry}")
  if(NOT matched)
    message(FATAL_ERROR "embed_text.cmake: '${entry}' is not NAME=FILE")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(file "${CMAKE_MATCH_2}")
  get_filename_component(shown "${file}" NAME)
  list(APPEND sources "${shown}")
  file(READ "${file}" bytes HEX)
  # One escaped byte per literal: adjacent literals join after their escapes are read, so
  # no escape runs into the byte after it.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\"\\\\x\\1\"" bytes "${bytes}")
  string(APPEND definitions
         "\nconstexpr char ${name}Bytes[] =\n    ${bytes};\n"
         "const std::string_view ${name}(${name}Bytes, sizeof ${name}Bytes - 1);\n")
endforeach()
string(REPLACE ";" " and " sources "${sources}")
file(WRITE "${OUTPUT}.new"
     "// Made by the build from ${sources}; edit those.\n"
     "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n${definitions}\n}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
