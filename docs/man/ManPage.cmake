# Writes a manual page and its gzip copy (as Debian keeps them) from TEMPLATE:
# @VERSION@ becomes VERSION and, when CLI names the batch program, @COMMANDS@
# becomes one section per command that `CLI --help` lists, holding that
# command's own --help text, so the page lists every option the program has.
#   cmake -DTEMPLATE=... -DPAGE=out.1 -DVERSION=1.0.0 [-DCLI=orbenza-cli] -P ManPage.cmake
# PAGE.gz is written beside PAGE.
cmake_minimum_required(VERSION 3.25)  # current policies: "@VERSION@" is literal text

# Help text as no-fill roff: backslashes and minus signs literal, and no line
# taken for a request.
function(roff_literal text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(help_of out)
  execute_process(COMMAND ${CLI} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${rc})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
if(DEFINED CLI)
  help_of(program)
  string(REGEX MATCHALL "\n  orbenza-cli [a-z]+" usages "${program}")
  if(NOT usages)
    message(FATAL_ERROR "${CLI} --help lists no command")
  endif()
  set(sections "")
  foreach(usage IN LISTS usages)
    string(REGEX REPLACE "^\n  orbenza-cli " "" command "${usage}")
    help_of(help ${command})
    roff_literal("${help}" help)
    if(NOT help MATCHES "\n$")
      string(APPEND help "\n")
    endif()
    string(APPEND sections ".SS ${command}\n.nf\n${help}.fi\n")
  endforeach()
  string(REPLACE "@COMMANDS@\n" "${sections}" page "${page}")
endif()
file(WRITE "${PAGE}" "${page}")
execute_process(COMMAND gzip -9n -c "${PAGE}" OUTPUT_FILE "${PAGE}.gz" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip of ${PAGE} failed (${rc})")
endif()
