# The build number shown beside the version in the settings tab.
set(QUILLORY_BUILD_NUMBER "1" CACHE STRING "Build number shown after the version")
target_compile_definitions(quillory-app PRIVATE QUILLORY_BUILD_NUMBER="${QUILLORY_BUILD_NUMBER}")
