# Recording-start cues: one short spoken "recording started" per interface
# language, made at build time with espeak-ng + ffmpeg from the texts in
# assets/audio/cues (a neutral tone where espeak-ng has no voice).
set(CUE_OUT ${CMAKE_CURRENT_BINARY_DIR}/assets/audio)
set(CUE_FILES "")
foreach(pair IN ITEMS th:th en:en-us zh:cmn ja:ja de:de)
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 lang)
  list(GET parts 1 voice)
  set(text ${CMAKE_CURRENT_SOURCE_DIR}/assets/audio/cues/${lang}.txt)
  set(out ${CUE_OUT}/rec_start_${lang}.mp3)
  add_custom_command(
    OUTPUT ${out}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-cue.sh ${voice} ${text} ${out}
    DEPENDS ${text} ${PROJECT_SOURCE_DIR}/scripts/make-cue.sh
    COMMENT "Making the ${lang} recording cue")
  list(APPEND CUE_FILES ${out})
endforeach()
qt_add_resources(quillory-app app_cues
  PREFIX /
  BASE ${CMAKE_CURRENT_BINARY_DIR}
  FILES ${CUE_FILES})
