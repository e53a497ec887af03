find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_image REQUIRED)
target_link_libraries(engine PUBLIC SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image PkgConfig::EPOXY)

# audio/ and assets/: OpenAL Soft for playback, libsndfile (found in CMakeLists.txt) to decode clips.
find_package(OpenAL REQUIRED)
target_link_libraries(engine PUBLIC OpenAL::OpenAL PkgConfig::SNDFILE)
