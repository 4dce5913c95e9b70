// The page around the game: sizes the canvas, offers fullscreen, starts sound on the first
// gesture, keeps the saves in IndexedDB, and hosts the driven mode (?script=FILE) the tests use.
'use strict';

(function () {
  const VIEW_W = 320, VIEW_H = 240;
  const DATA_DIR = '/data';
  const params = new URLSearchParams(location.search);
  const scriptParam = params.get('script');
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const fullscreenButton = document.getElementById('fullscreen');
  const noticeBox = document.getElementById('notice');
  const dialog = document.getElementById('dialog');
  let exited = false, lastStatdump = '', dialogShown = false;
  const errors = [];

  // ---- The view: 4:3, integer steps of device pixels where one fits, letterboxed ----------
  // A whole step is taken when it fills most of the room; where it would leave much of it empty
  // (1.9x shown at 1x) the view fills the room instead, still without smoothing.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = stage.clientWidth * ratio, h = stage.clientHeight * ratio;
    let scale = Math.min(w / VIEW_W, h / VIEW_H);
    if (scale >= 1 && scale / Math.floor(scale) <= 1.25) scale = Math.floor(scale);
    canvas.style.width = (VIEW_W * scale / ratio) + 'px';
    canvas.style.height = (VIEW_H * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  if (window.matchMedia) {
    // A zoom or a move to another screen changes the ratio without a resize on some browsers.
    const watchRatio = () => {
      window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', () => { fit(); watchRatio(); }, { once: true });
    };
    watchRatio();
  }
  fit();

  // ---- Fullscreen: the button, F11 and Alt+Enter, as on the desktop ----------------------
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    }
  }
  fullscreenButton.addEventListener('click', () => { toggleFullscreen(); canvas.focus(); });
  if (!document.fullscreenEnabled) fullscreenButton.hidden = true;
  window.addEventListener('keydown', (e) => {
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
    }
  }, true);

  // ---- Nothing of the browser's own on the game ------------------------------------------
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // ---- Messages ----------------------------------------------------------------------------
  let noticeTimer = 0;
  function notice(text) {
    noticeBox.textContent = text;
    noticeBox.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { noticeBox.hidden = true; }, 12000);
  }
  noticeBox.addEventListener('click', () => { noticeBox.hidden = true; });

  // buttons: [{ label, action }]; the first takes the focus.
  function showDialog(title, text, buttons) {
    dialogShown = true;
    dialog.querySelector('h1').textContent = title;
    dialog.querySelector('h1').hidden = !title;
    dialog.querySelector('p').textContent = text;
    const row = dialog.querySelector('.buttons');
    row.replaceChildren();
    for (const b of buttons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = b.label;
      button.addEventListener('click', () => {
        dialog.hidden = true;
        dialogShown = false;
        canvas.focus();
        b.action();
      });
      row.appendChild(button);
    }
    dialog.hidden = false;
    if (row.firstChild) row.firstChild.focus();
  }

  function takeOverAndReload() {
    sessionStorage.setItem('starbreak-take-over', '1');
    location.reload();
  }

  // ---- Sound: browsers start audio only inside a gesture ---------------------------------
  function resumeAudio() {
    const sdl = Module['SDL2'];
    const context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchend', 'keydown', 'mousedown'])
    window.addEventListener(type, resumeAudio, true);

  // ---- Storage ------------------------------------------------------------------------------
  // IndexedDB behind the data folder. When the browser refuses it (private mode, storage
  // switched off) the game plays on a folder in memory, and says so; nothing stored is touched.
  function mountSaves(page, done) {
    FS.mkdir(DATA_DIR);
    const memoryOnly = (why) => {
      page.persistent = false;
      notice('Saves are off in this browser (' + why + '): high scores and options last until ' +
             'the page closes.');
      done();
    };
    if (typeof indexedDB === 'undefined' || !indexedDB) return memoryOnly('no IndexedDB');
    try {
      FS.mount(IDBFS, {}, DATA_DIR);
    } catch (e) {
      return memoryOnly(String(e && e.message || e));
    }
    let answered = false;
    // A browser that never answers must not hold the game back.
    const timer = setTimeout(() => {
      answered = true;
      FS.unmount(DATA_DIR);
      memoryOnly('IndexedDB did not answer');
    }, 5000);
    FS.syncfs(true, (error) => {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      if (error) {
        try { FS.unmount(DATA_DIR); } catch (e) { /* left as it is */ }
        return memoryOnly(String(error && (error.name || error.message) || error));
      }
      page.persistent = true;
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      done();
    });
  }

  // ---- The driven mode: a headless script against the virtual clock ----------------------
  function toDataUrl(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return 'data:image/png;base64,' + btoa(binary);
  }

  function finishDriven(status) {
    const result = { status: status, statdump: '', screenshots: {}, errors: errors.slice() };
    try { result.statdump = FS.readFile('/statdump.txt', { encoding: 'utf8' }); } catch (e) { /* none */ }
    try {
      for (const name of FS.readdir('/shots')) {
        if (!name.endsWith('.png')) continue;
        result.screenshots[name.slice(0, -4)] = toDataUrl(FS.readFile('/shots/' + name));
      }
    } catch (e) { /* none taken */ }
    lastStatdump = result.statdump;
    window.starbreakResult = result;
    document.title = 'done';
  }

  // ---- The module ---------------------------------------------------------------------------
  const page = {
    persistent: false,
    takeOver: sessionStorage.getItem('starbreak-take-over') === '1',
    notice: notice,
    message: function (text, caption, stop, closed) {
      showDialog(caption || (stop ? 'Starbreak' : ''), text, [{ label: 'OK', action: closed }]);
    },
    otherTab: function () {
      showDialog('Starbreak is open in another tab',
        'Only one tab at a time plays, so that the saves stay whole. Play in the other tab, ' +
        'or play here and stop it there.',
        [{ label: 'Play here', action: takeOverAndReload }]);
    },
    takenOver: function () {
      showDialog('Starbreak was opened in another tab',
        'It stopped here so that only one tab writes the saves.',
        [{ label: 'Play here', action: takeOverAndReload }]);
    },
  };
  sessionStorage.removeItem('starbreak-take-over');

  let driven = false;
  let scriptUrl = null;
  if (scriptParam !== null) {
    try {
      scriptUrl = new URL(scriptParam, location.href);
      // Only a file beside the page: the query string must not make the page fetch elsewhere.
      if (scriptUrl.origin !== location.origin) throw new Error('not on this site');
      driven = true;
    } catch (e) {
      scriptUrl = null;
      const text = 'Cannot run the script ' + JSON.stringify(scriptParam) + ': ' + e.message +
                   '. Playing the game instead.';
      window.starbreakResult = { error: text };
      notice(text);
    }
  }

  const Module = {
    canvas: canvas,
    starbreakPage: page,
    arguments: [],
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => { errors.push(text); console.warn(text); },
    setStatus: () => {},
    onExit: (status) => {
      exited = true;
      // What the run captured last; its objects are gone now.
      try { lastStatdump = UTF8ToString(Module._starbreak_statdump(0)); } catch (e) { /* none */ }
      if (driven) return finishDriven(status);
      if (!dialogShown) {
        showDialog('Starbreak has closed', status === 0 ? 'Thanks for playing.' :
                   (errors[errors.length - 1] || 'It stopped with an error.'),
                   [{ label: 'Play again', action: () => location.reload() }]);
      }
    },
    onAbort: (what) => {
      exited = true;
      showDialog('Starbreak stopped', String(what), [{ label: 'Reload', action: () => location.reload() }]);
    },
  };
  window.Module = Module;

  function startLive() {
    mountSaves(page, () => {
      Module.callMain(['--data-dir', DATA_DIR, '--pack', '/starbreak.pack']);
      canvas.focus();
    });
  }

  function startDriven() {
    fetch(scriptUrl, { cache: 'no-store' }).then((response) => {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.text();
    }).then((text) => {
      FS.writeFile('/script.txt', text);
      Module.callMain(['--headless', '--mute', '--pack', '/starbreak.pack', '--script',
                       '/script.txt', '--screenshots', '/shots', '--statdump', '/statdump.txt']);
    }, (e) => {
      driven = false;
      const text = 'Cannot load the script ' + JSON.stringify(scriptParam) + ': ' + e.message +
                   '. Playing the game instead.';
      window.starbreakResult = { error: text };
      notice(text);
      startLive();
    });
  }

  Module.onRuntimeInitialized = () => { if (driven) startDriven(); else startLive(); };

  window.starbreakStatdump = function () {
    if (exited || typeof Module._starbreak_statdump !== 'function') return lastStatdump;
    return UTF8ToString(Module._starbreak_statdump(1));
  };

  if ('serviceWorker' in navigator && !driven)
    navigator.serviceWorker.register('sw.js').catch(() => {});
})();
