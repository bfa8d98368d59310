file(SIZE ${FILE} bytes)
message(STATUS "DEMO.COM: ${bytes} bytes (budget 1024)")
