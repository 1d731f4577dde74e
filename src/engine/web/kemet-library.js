// Runtime functions that SDL's audio calls from its own JavaScript (emscripten's SDL port would pull
// them in by itself; a library built from SDL's sources has to ask).
mergeInto(LibraryManager.library, {
  kemet_sdl_audio_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  kemet_sdl_audio_needs: function () {},
});
