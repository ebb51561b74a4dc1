# The voice-command recorder records through the same PulseAudio source and
# AAC writer as the host's capture service (a static library of the host
# tree, like the engine).
target_link_libraries(quillory-app PRIVATE quillory-audio)
