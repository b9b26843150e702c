// The saved game in a browser: the store's folder is kept in IndexedDB. It is filled before the
// game starts, and written back after every committed write (the game calls Module.storeWritten;
// one write-back at a time, a later one queued behind it) and when the page is hidden, so a
// closed tab or a killed browser loses nothing older than the last change.
var STORE_FOLDER = '/store';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The store's default path lies below $XDG_DATA_HOME.
  ENV.XDG_DATA_HOME = STORE_FOLDER;
  FS.mkdir(STORE_FOLDER);
  FS.mount(IDBFS, {}, STORE_FOLDER);
  addRunDependency('saved game');
  FS.syncfs(true, function (error) {
    if (error) console.error('The saved game could not be read from the browser\'s storage: ' + error);
    removeRunDependency('saved game');
  });
});

(function () {
  var writing = false;
  var queued = false;
  function writeBack() {
    if (writing) {
      queued = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.error('The saved game could not be written to the browser\'s storage: ' + error);
      if (queued) {
        queued = false;
        writeBack();
      }
    });
  }
  Module.storeWritten = writeBack;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') writeBack();
  });
  window.addEventListener('pagehide', writeBack);
})();
