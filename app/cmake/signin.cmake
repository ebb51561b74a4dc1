# The phone build's sign-in button marks (our own artwork), at
# :/assets/login/.
qt_add_resources(quillory-app signin_assets
  PREFIX /
  BASE ${CMAKE_CURRENT_SOURCE_DIR}
  FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/login/google.png
    ${CMAKE_CURRENT_SOURCE_DIR}/assets/login/outlook.svg)
