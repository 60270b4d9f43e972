# The reader of the X server's cursor, beside the driver, for the cases of the wait cursor.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cursor_x11.py ${CMAKE_BINARY_DIR}/cursor_x11.py COPYONLY)
