# Picture jobs: each group is baked by one command from the drawings in images/<group>/.
function(orrin_image_group group)
  cmake_parse_arguments(G "" "" "OUTPUTS;ALSO" ${ARGN})
  file(GLOB drawings CONFIGURE_DEPENDS RELATIVE ${ASSET_SRC} ${ASSET_SRC}/images/${group}/*.svg)
  foreach(other ${G_ALSO})
    file(GLOB more CONFIGURE_DEPENDS RELATIVE ${ASSET_SRC} ${ASSET_SRC}/images/${other}/*.svg)
    list(APPEND drawings ${more})
  endforeach()
  list(TRANSFORM G_OUTPUTS PREPEND images/)
  orrin_bake_job("pictures: ${group}" ARGS images ${group} ${ASSET_SRC} ${RUNTIME}
    OUTPUTS ${G_OUTPUTS} SOURCES ${drawings})
endfunction()

orrin_image_group(animals OUTPUTS animals.png block.png crate.png)
orrin_image_group(ui OUTPUTS dialog.png dbutton.png buttonback.png editbox.png slider.png sliderankh.png
  checked.png titlebar.png quittext.png optionstext.png tallowlogo.png tallowurl.png sponsor1.png)
orrin_image_group(board OUTPUTS frame.png trailarrowleft.png trailarrowright.png trailarrowup.png
  trailarrowdown.png trailud.png traildu.png traillr.png trailrl.png trailul.png trailru.png trailld.png
  traildr.png trailul_over.png traildr_over.png trailld_over.png trailru_over.png pointstext.png hearts.png
  star.png levelnumbers.png leveltext.png waves.png orrinsarktext.png fish.png bubbles.png flag.png
  scroll.png tutorialbox.png arrow.png)
set(hero_frames)
foreach(n RANGE 1 10)
  list(APPEND hero_frames orrin_ascend${n}.png)
endforeach()
foreach(p happy_clip1 happy_clip2 happy_itch1 happy_itch2 happy_still1 happy_still2 sad_clip1 sad_clip2
          sad_clip3 sad_point1 sad_point2 sad_still1 sad_still2 sad_watch1 sad_watch2)
  list(APPEND hero_frames orrin_${p}.png)
endforeach()
orrin_image_group(ark OUTPUTS arkramp_1.png arkramp_2.png arkramp_3.png arkramp_4.png arkramp_5.png
  ${hero_frames})
orrin_image_group(scenery ALSO ark animals OUTPUTS title.jpg rain1.jpg rain2.jpg lightning.jpg
  mountain.jpg _mountain.png gameselector.jpg happyending.png)
# The application icon for the window and for packaging; it lives outside images/ because the
# game does not load it through its image list.
orrin_bake_job("pictures: icon" ARGS images icon ${ASSET_SRC} ${RUNTIME}
  OUTPUTS icons/orrinsdor-16.png icons/orrinsdor-32.png icons/orrinsdor-48.png icons/orrinsdor-64.png
          icons/orrinsdor-128.png icons/orrinsdor-256.png
  SOURCES images/icon/icon.svg)
