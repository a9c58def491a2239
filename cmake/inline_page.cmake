# Writes one self-contained page: the HTML shell SHELL with the pages' shared hook HOOK put in
# place of its "<!-- THRONG_PAGE_HOOK -->" line, the program SCRIPT in place of its
# "<!-- THRONG_SCRIPT -->" line, the base64 text of the compressed module MODULE in place of
# "__THRONG_MODULE__" and TARGET_URL (already checked to be a plain address) in place of
# "__THRONG_TARGET_URL__", to OUT (through a temporary file renamed over it, so a failed build
# never leaves half a page).
# Run as: cmake -DSHELL=... -DHOOK=... -DSCRIPT=... -DMODULE=... -DTARGET_URL=... -DOUT=... -P
foreach(var SHELL HOOK SCRIPT MODULE TARGET_URL OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "inline_page.cmake: ${var} is not set")
  endif()
endforeach()
file(READ ${SHELL} page)
file(READ ${HOOK} hook)
file(READ ${SCRIPT} script)
file(READ ${MODULE} module)
string(STRIP "${module}" module)
foreach(marker "<!-- THRONG_PAGE_HOOK -->" "<!-- THRONG_SCRIPT -->")
  string(FIND "${page}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "inline_page.cmake: ${SHELL} has no ${marker} line")
  endif()
endforeach()
# A "</script" inside the program would end the page's script element early.
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "__THRONG_TARGET_URL__" "${TARGET_URL}" page "${page}")
string(REPLACE "__THRONG_MODULE__" "${module}" page "${page}")
string(REPLACE "<!-- THRONG_PAGE_HOOK -->" "<script>\n${hook}\n</script>" page "${page}")
string(REPLACE "<!-- THRONG_SCRIPT -->" "<script>\n${script}\n</script>" page "${page}")
file(WRITE ${OUT}.tmp "${page}")
file(RENAME ${OUT}.tmp ${OUT})
