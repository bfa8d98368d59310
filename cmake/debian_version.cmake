# debian_version(VERSION RESULT): the program's version as a Debian version: git describe's
# "1.0.0-121-g28869bc-dirty" reads "1.0.0+121.g28869bc.dirty", which sorts after 1.0.0.
function(debian_version version result)
    string(REGEX REPLACE "-" "." debian "${version}")
    string(REGEX REPLACE "^([0-9][0-9.]*[0-9])\\.([0-9]+\\.g)" "\\1+\\2" debian "${debian}")
    string(REGEX REPLACE "^([0-9][0-9.]*[0-9])\\.dirty$" "\\1+dirty" debian "${debian}")
    set(${result} "${debian}" PARENT_SCOPE)
endfunction()
