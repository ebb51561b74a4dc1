# Upload parts go out through libcurl on a worker thread.
find_package(CURL REQUIRED)
target_link_libraries(quillory-app PRIVATE CURL::libcurl)
