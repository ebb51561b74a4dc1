# The online office-document viewer's embed page: the document's address is
# appended to it, encoded, as its `src`. QUILLORY_OFFICE_VIEWER in the
# environment overrides it at run time; empty shows office documents as
# files to open outside.
set(QUILLORY_OFFICE_VIEWER "https://view.officeapps.live.com/op/embed.aspx?src=" CACHE STRING
  "Embed address of the online office-document viewer")
target_compile_definitions(quillory-app PRIVATE QUILLORY_OFFICE_VIEWER="${QUILLORY_OFFICE_VIEWER}")
