# The zone X-Timezone carries when the device's cannot be read.
set(QUILLORY_DEFAULT_TZ "Asia/Bangkok" CACHE STRING "Default time zone name sent to the service")
target_compile_definitions(quillory-app PRIVATE QUILLORY_DEFAULT_TZ="${QUILLORY_DEFAULT_TZ}")
