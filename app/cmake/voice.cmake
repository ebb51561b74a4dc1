# The voice-command recorder records through the same PulseAudio source and
# AAC writer as the host's capture service: the audio library's.
target_link_libraries(quillory-app PRIVATE quillory-audio)
