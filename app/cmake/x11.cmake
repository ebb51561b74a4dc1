# The X11 "all workspaces" hint of the window backend needs xcb; without it
# that one step is a no-op.
pkg_check_modules(XCB IMPORTED_TARGET xcb)
if(XCB_FOUND)
  target_link_libraries(quillory-app PRIVATE PkgConfig::XCB)
  target_compile_definitions(quillory-app PRIVATE QUILLORY_HAVE_XCB)
endif()
