# Makes the site to publish: the page as index.html with what tells a browser it is an app (a
# manifest, icons, the title bar's colour), the icons painted from the game's own icon, and a
# service worker whose cache is named after a hash of the site's files.
#   cmake -DPAGE=coilrun.html -DOUT=site -DSOURCE=<source dir> -DRSVG=rsvg-convert -P MakeSite.cmake
foreach(needed PAGE OUT SOURCE RSVG)
  if(NOT DEFINED ${needed})
    message(FATAL_ERROR "MakeSite.cmake needs -D${needed}=")
  endif()
endforeach()
set(web ${SOURCE}/data/web)
set(icon_svg ${SOURCE}/data/org.coilrun.coilrun.svg)
# The board's colour, as the game's background.
set(BOARD "#1a1a1a")

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(render svg size png)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${OUT}/${png} ${svg}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not render ${png}")
  endif()
endfunction()

render(${icon_svg} 192 icon-192.png)
render(${icon_svg} 512 icon-512.png)
render(${icon_svg} 180 apple-touch-icon.png)
# A mask may cut all but a circle of 80 % of the side: the icon, whose picture spans three
# quarters of it, shrunk to three quarters on the board's colour keeps its picture inside.
file(READ ${icon_svg} icon)
string(REGEX REPLACE "^<\\?xml[^>]*>[\r\n]*" "" icon "${icon}")
string(REGEX REPLACE "<svg [^>]*>" "<svg x=\"64\" y=\"64\" width=\"384\" height=\"384\" viewBox=\"0 0 160 160\">" icon "${icon}")
file(WRITE ${OUT}/maskable.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n"
  "<rect width=\"512\" height=\"512\" fill=\"${BOARD}\"/>\n${icon}</svg>\n")
render(${OUT}/maskable.svg 512 icon-maskable-512.png)
file(REMOVE ${OUT}/maskable.svg)

configure_file(${web}/manifest.webmanifest.in ${OUT}/manifest.webmanifest @ONLY)
configure_file(${web}/site-head.html ${OUT}/head.html @ONLY)
file(READ ${OUT}/head.html head)
file(REMOVE ${OUT}/head.html)
file(READ ${PAGE} page)
string(FIND "${page}" "<title>" title_at)
if(title_at LESS 0)
  message(FATAL_ERROR "${PAGE} has no <title>")
endif()
string(REPLACE "<title>" "${head}<title>" page "${page}")
file(WRITE ${OUT}/index.html "${page}")

# The worker's files, and a hash of them all, in a fixed order.
set(files index.html manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png
          apple-touch-icon.png)
set(sums "")
set(FILES "'./'")
foreach(file IN LISTS files)
  file(SHA256 ${OUT}/${file} sum)
  string(APPEND sums "${sum}  ${file}\n")
  string(APPEND FILES ", '${file}'")
endforeach()
string(SHA256 whole "${sums}")
string(SUBSTRING ${whole} 0 16 HASH)
configure_file(${web}/service-worker.js.in ${OUT}/service-worker.js @ONLY)
