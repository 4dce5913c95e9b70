// The page's side of the web backend. Each wait is started here and polled from C++, which
// sleeps (yielding to the browser) between polls. The page (web/starbreak-page.js) may set
// Module.starbreakPage to show messages; without it they go to the console.
mergeInto(LibraryManager.library, {
  $StarbreakWeb: {
    lock: 0,       // 0 pending, 1 held by us, 2 held by another tab
    lockLost: false,
    messageOpen: false,
    sync: 1,       // 0 syncing, 1 done, 2 failed
    syncFailed: false,
    page: function () { return Module['starbreakPage'] || null; },
    tell: function (text) {
      var page = StarbreakWeb.page();
      if (page && page.notice) page.notice(text); else err('starbreak: ' + text);
    },
  },

  // One tab at a time owns the saves, as one copy at a time does on the desktop. The lock is
  // held for the tab's life; another tab may take it over, and then this one stops.
  // SDL's audio calls the runtime's autoResumeAudioContext and dynCall, which only a dependency
  // brings in.
  starbreak_web_lock_start__deps: ['$StarbreakWeb', '$autoResumeAudioContext', '$dynCall'],
  starbreak_web_lock_start: function () {
    if (typeof navigator === 'undefined' || !navigator.locks) return 0;
    StarbreakWeb.lock = 0;
    var page = StarbreakWeb.page();
    var steal = page && page.takeOver;
    navigator.locks.request('starbreak-saves', steal ? { steal: true } : { ifAvailable: true },
      function (lock) {
        if (!lock) {
          StarbreakWeb.lock = 2;
          if (page && page.otherTab) page.otherTab(); else err('starbreak: open in another tab');
          return undefined;
        }
        StarbreakWeb.lock = 1;
        return new Promise(function () {});  // held until the tab goes, or is taken over
      }).catch(function () {
        StarbreakWeb.lockLost = true;
        if (page && page.takenOver) page.takenOver();
      });
    return 1;
  },
  starbreak_web_lock_state__deps: ['$StarbreakWeb'],
  starbreak_web_lock_state: function () { return StarbreakWeb.lock; },
  starbreak_web_lock_lost__deps: ['$StarbreakWeb'],
  starbreak_web_lock_lost: function () { return StarbreakWeb.lockLost ? 1 : 0; },

  starbreak_web_message_show__deps: ['$StarbreakWeb'],
  starbreak_web_message_show: function (text, caption, stop) {
    var page = StarbreakWeb.page();
    text = UTF8ToString(text);
    caption = UTF8ToString(caption);
    if (!page || !page.message) {
      err('starbreak: ' + (caption ? caption + ': ' : '') + text);
      return;
    }
    StarbreakWeb.messageOpen = true;
    page.message(text, caption, !!stop, function () { StarbreakWeb.messageOpen = false; });
  },
  starbreak_web_message_open__deps: ['$StarbreakWeb'],
  starbreak_web_message_open: function () { return StarbreakWeb.messageOpen ? 1 : 0; },

  // Copies the data folder into IndexedDB in one transaction, so the browser holds either the
  // save before or the save after. Once taken over, the other tab owns the saves.
  starbreak_web_sync_start__deps: ['$StarbreakWeb', '$FS'],
  starbreak_web_sync_start: function () {
    var page = StarbreakWeb.page();
    if (StarbreakWeb.lockLost || !(page && page.persistent)) {
      StarbreakWeb.sync = 1;
      return;
    }
    StarbreakWeb.sync = 0;
    FS.syncfs(false, function (error) {
      StarbreakWeb.sync = error ? 2 : 1;
      if (error && !StarbreakWeb.syncFailed) {
        StarbreakWeb.syncFailed = true;  // told once; the next save tries again
        StarbreakWeb.tell('The browser refused to store the save (' +
          (error.name || error.message || error) + '): this session\'s scores and options ' +
          'may not be kept.');
      }
      if (!error && StarbreakWeb.syncFailed) StarbreakWeb.syncFailed = false;
    });
  },
  // Milliseconds from the start of the page's load to its first picture, for the benchmarks.
  starbreak_web_first_frame: function () { Module['starbreakFirstFrame'] = performance.now(); },

  starbreak_web_sync_state__deps: ['$StarbreakWeb'],
  starbreak_web_sync_state: function () { return StarbreakWeb.sync; },
});
