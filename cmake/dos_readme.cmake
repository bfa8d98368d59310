# Writes OUT from IN with the version and the demo's key table (KEYS_FILE) put in and CR LF line
# ends, under a temporary name.
#   cmake -DIN=README.TXT -DVERSION_FILE=FILE -DKEYS_FILE=FILE -DOUT=FILE -P dos_readme.cmake
file(STRINGS ${VERSION_FILE} version LIMIT_COUNT 1)
file(READ ${KEYS_FILE} keys)
file(READ ${IN} text)
string(REPLACE "@VERSION@" "${version}" text "${text}")
string(REPLACE "@KEYS@\n" "${keys}" text "${text}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
