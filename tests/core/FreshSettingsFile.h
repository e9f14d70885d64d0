#pragma once

// The settings file a first start writes on a 1280x720x24 desktop, byte for byte.
inline constexpr const char* kFreshFile =
    "[device]\r\ndriver=EDT_DIRECT3D9\r\nresolution_width=1280\r\nresolution_height=720\r\nbits=24\r\n"
    "fullscreen=true\r\nstencil=false\r\nvsync=true\r\nantialias=0\r\n\r\n"
    "[video]\r\nwater_reflection=false\r\nanisotropic_filtering=true\r\npostprocess_effects=true\r\n"
    "decal_level=1\r\nparticle_effects_level=1\r\ntree_medium_detail_distance=150\r\ntree_high_detail_distance=10\r\n"
    "tree_detail_distance=50\r\nvegetation_LOD=1\r\n\r\n"
    "[audio]\r\ndevice=0\r\nmaster_volume=100\r\nmusic_volume=50\r\nsound_volume=100\r\n\r\n"
    "[controls]\r\nmove_forward=W\r\nmove_backward=S\r\nmove_left=A\r\nmove_right=D\r\nbrake=SPACE\r\n"
    "reload=R\r\nshoot_primary=MOUSE_L\r\nshoot_secondary=MOUSE_R\r\nstats=TAB\r\nuse_kit=F\r\n"
    "change_camera=C\r\nchange_tank=F1\r\ntextarea_size=F3\r\ndamage_box=F4\r\nscreenshot=F10\r\n"
    "toggle_hud=F12\r\nchat=T\r\nteam_chat=Y\r\ninvert_mouse=false\r\n\r\n"
    "[tank]\r\narmor=0\r\nplatform=0\r\nturret=0\r\nprimary_weapon=0\r\nsecondary_weapon=0\r\nkit=0\r\n"
    "camouflage=0\r\n\r\n"
    "[authentication]\r\nusername=\r\npassword=\r\n\r\n";
