// The page's side of ﾎﾟﾙｶﾐﾝ: the game itself runs in porukamin.wasm and
// tells this script what to show (page_library.js); this script hands every
// event of the player's and of the browser's back to it, every key
// included. Nothing here keeps rules of the game: the game says whether an
// input counts. The menu bar is a widget of its own (menu_bar.js).
'use strict';

var Module = {
  // The game's code comes from the page's own folder; where the browser
  // refuses it (a page opened from a file), the page says how to open it.
  instantiateWasm: function (imports, receive) {
    const shown = (error) => {
      document.getElementById('needs-server').hidden = false;
      console.error('porukamin: the game could not be loaded:', String(error));
    };
    const file = 'porukamin.wasm';
    const fromBytes = () => fetch(file)
      .then((answer) => (answer.ok ? answer.arrayBuffer() : Promise.reject(answer.status)))
      .then((bytes) => WebAssembly.instantiate(bytes, imports));
    // A host that serves the file under another type than application/wasm
    // gets the slower way.
    const instantiated = WebAssembly.instantiateStreaming
      ? WebAssembly.instantiateStreaming(fetch(file), imports).catch(fromBytes)
      : fromBytes();
    instantiated.then((result) => receive(result.instance, result.module)).catch(shown);
    return {};
  },
  onAbort: function () {
    document.getElementById('needs-server').hidden = false;
  },
};

var porukaminPage = (function () {
  const byId = (id) => document.getElementById(id);
  const table = () => byId('table');
  const gameWindow = () => document.querySelector('.game-window');
  const prompt = () => document.querySelector('.prompt');
  const dialog = () => byId('message');

  function game(name, ...args) {
    return Module['_porukamin_' + name](...args);
  }
  const takesInput = () => game('takes_input') !== 0;

  let ended = false;

  // ---- Pauses --------------------------------------------------------

  // The browser's timers: a hidden tab may fire them late, never out of order.
  const timers = new Map();

  function startPause(wait, ms) {
    timers.set(wait, setTimeout(() => {
      timers.delete(wait);
      game('wait_ended', wait);
    }, ms));
  }

  // ---- The message box -----------------------------------------------

  let messageWait = 0;

  // While a message is open, only it and 終了 take input. The table stays
  // as a reader finds it, each place with its name, but no place can be
  // used; the game drops a click on one anyway.
  function setTableOperable(operable) {
    for (let k = 1; k <= 5; ++k) {
      if (operable) {
        place(k).removeAttribute('aria-disabled');
      } else {
        place(k).setAttribute('aria-disabled', 'true');
      }
    }
    for (const entry of byId('menubar').children) {
      if (!entry.querySelector('[data-while-busy]')) {
        entry.inert = !operable;
      }
    }
  }

  // A press outside the open message leaves the keyboard with it.
  function keepFocusInMessage(event) {
    if (messageWait !== 0 && !dialog().contains(event.target)) {
      event.preventDefault();
    }
  }

  function onFocusIn(event) {
    if (messageWait !== 0 && !dialog().contains(event.target)) {
      byId('message-ok').focus({ preventScroll: true });
    }
  }

  function openMessage(wait, text) {
    menuBar.leave(false);
    messageWait = wait;
    byId('message-text').textContent = text.replace(/\r\n/g, '\n');
    setTableOperable(false);
    // The box takes the focus as it shows: from inside the page in view,
    // so that the page does not scroll for it.
    const [x, y] = [scrollX, scrollY];
    dialog().style.left = x + 'px';
    dialog().style.top = y + 'px';
    dialog().show();
    placeMessage();
    scrollTo(x, y);
    byId('message-ok').focus({ preventScroll: true });
  }

  // Where a part of the page stands, in whole pixels of the page that take
  // in all of it.
  function pageRect(r) {
    const left = Math.floor(r.left + scrollX);
    const top = Math.floor(r.top + scrollY);
    return [left, top, Math.ceil(r.right + scrollX) - left, Math.ceil(r.bottom + scrollY) - top];
  }

  // The prompt's place, shown or hidden: a hidden prompt is laid out as
  // nothing, but its style keeps the box layout.css gives it in the table.
  function promptPlace() {
    const style = getComputedStyle(prompt());
    const origin = table().getBoundingClientRect();
    return new DOMRect(origin.left + parseFloat(style.left), origin.top + parseFloat(style.top),
                       parseFloat(style.width), parseFloat(style.height));
  }

  // Placed by the desktop's rule, clear of the card row, the target and the
  // prompt's place: over the window below the card row, else below or above
  // the window; the page in view stands for the screen.
  function placeMessage() {
    const box = dialog();
    const first = place(1).getBoundingClientRect();
    const last = place(5).getBoundingClientRect();
    const room = [scrollX, scrollY, document.documentElement.clientWidth,
                  document.documentElement.clientHeight,
                  ...pageRect(gameWindow().getBoundingClientRect()),
                  ...pageRect(new DOMRect(first.left, first.top, last.right - first.left,
                                          first.height)),
                  ...pageRect(place(0).getBoundingClientRect()),
                  ...pageRect(promptPlace())];
    const memory = Module._malloc(room.length * 4);
    Module.HEAP32.set(room, memory / 4);
    const corner = game('message_corner', box.offsetWidth, box.offsetHeight, memory);
    Module._free(memory);
    box.style.left = (corner % 65536) + 'px';
    box.style.top = Math.floor(corner / 65536) + 'px';
  }

  function hideMessage() {
    messageWait = 0;
    dialog().close();
    setTableOperable(true);
    focusTable();
  }

  function answerMessage() {
    const wait = messageWait;
    if (wait === 0) {
      return;
    }
    hideMessage();
    game('wait_ended', wait);
  }

  function cancelWait(wait) {
    if (timers.has(wait)) {
      clearTimeout(timers.get(wait));
      timers.delete(wait);
    }
    if (messageWait === wait) {
      hideMessage();
    }
  }

  // ---- What the game fetches as it starts -----------------------------

  // The cues and the pictures; loaded() settles once the game has started
  // and each of them has come or failed.
  const loading = [];
  let started = null;
  const starting = new Promise((done) => { started = done; });

  function loaded() {
    return starting.then(() => Promise.allSettled(loading));
  }

  // ---- Sound ---------------------------------------------------------

  // Each cue is fetched and decoded once; one that fails stays silent. The
  // cues sound once the player's first gesture let the page start its
  // audio; until then, and without one, the game plays silently.
  const cues = new Map();
  let audio = null;
  let playing = null;
  let decoder = null;

  // The game names its cue files as it starts.
  function loadCue(file) {
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) {
      return;
    }
    decoder = decoder || new Offline(1, 1, 48000);
    loading.push(fetch(file)
      .then((answer) => (answer.ok ? answer.arrayBuffer() : Promise.reject(answer.status)))
      .then((data) => decoder.decodeAudioData(data))
      .then((buffer) => cues.set(file, buffer))
      .catch(() => {}));
  }

  function unlockAudio() {
    if (audio) {
      if (audio.state === 'suspended') {
        audio.resume().catch(() => {});
      }
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return;
    }
    // The smallest buffer the browser gives (latency hint 0) rather than its
    // 'interactive' default: a cue starts some 8 ms sooner in Chromium, and
    // the cues are short sounds that a busy page does not starve.
    try {
      audio = new Context({ latencyHint: 0 });
    } catch (error) {
      audio = null;
    }
  }

  function playCue(file) {
    stopSound();
    const buffer = cues.get(file);
    if (!audio || audio.state !== 'running' || !buffer) {
      return;
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.onended = () => {
      if (playing === source) {
        playing = null;
      }
    };
    source.start();
    playing = source;
  }

  function stopSound() {
    if (playing) {
      const source = playing;
      playing = null;
      try {
        source.stop();
      } catch (error) {
        // already stopped
      }
    }
  }

  // ---- The table -----------------------------------------------------

  const place = (n) => byId('Pic' + n);
  let ringAt = 0;

  function focusTable() {
    if (ringAt !== 0) {
      place(ringAt).focus({ preventScroll: true });
    } else {
      table().focus({ preventScroll: true });
    }
  }

  function setPicture(n, art, name) {
    const where = place(n);
    const picture = where.querySelector('img');
    if (art) {
      if (picture.getAttribute('src') !== art) {
        picture.setAttribute('src', art);
      }
      picture.hidden = false;
    } else {
      picture.hidden = true;
    }
    where.setAttribute('aria-label', name);
  }

  function showRing(position, guessAwaited) {
    ringAt = position;
    for (let k = 1; k <= 5; ++k) {
      place(k).classList.toggle('ring', k === position);
    }
    if (menuBar.active() || messageWait !== 0 || ended) {
      return;
    }
    const focused = document.activeElement;
    if (position !== 0) {
      place(position).focus({ preventScroll: true });
    } else if (!guessAwaited && focused && focused.classList.contains('place')) {
      table().focus({ preventScroll: true });
    }
  }

  const preloaded = [];
  function preload(art) {
    const picture = new Image();
    loading.push(new Promise((done) => {
      picture.onload = done;
      picture.onerror = done;
    }));
    picture.src = art;
    preloaded.push(picture);
  }

  // ---- The menu bar (menu_bar.js) -----------------------------------

  let menuBar = null;

  // ---- Keys ----------------------------------------------------------

  // What the game said of a key (web::KeyOutcome).
  const BROWSER = 0;
  const ANSWER_MESSAGE = 2;

  function gameKey(event, inMenuBar) {
    const modified = event.ctrlKey || event.altKey || event.metaKey;
    return Module.ccall('porukamin_key', 'number',
                        ['string', 'number', 'number', 'number', 'number'],
                        [event.key, event.shiftKey ? 1 : 0, modified ? 1 : 0,
                         event.repeat ? 1 : 0, inMenuBar ? 1 : 0]);
  }

  // Alt alone, pressed and let go, opens the menu bar as on the desktop.
  let altAlone = false;

  // Every key goes to the game first, wherever the focus is: while a
  // message is open the keyboard is the message's, and only what the game
  // leaves to the browser (its zoom, say) reaches the browser.
  function onKeyDown(event) {
    if (ended) {
      return;
    }
    const inMenuBar = menuBar.active() && messageWait === 0;
    if (event.key === 'Alt' && !inMenuBar) {
      // The menu bar's key, let go alone; the browser's menus do not get it.
      event.preventDefault();
      altAlone = !event.repeat && messageWait === 0;
      return;
    }
    altAlone = false;
    const outcome = gameKey(event, inMenuBar);
    if (outcome === BROWSER) {
      if (inMenuBar) {
        menuBar.onKey(event);
      }
      return;
    }
    event.preventDefault();
    if (messageWait !== 0) {
      event.stopPropagation();
      if (outcome === ANSWER_MESSAGE) {
        answerMessage();
      }
    }
  }

  function onKeyUp(event) {
    if (messageWait !== 0 && (event.key === ' ' || event.key === 'Enter')) {
      // The box's button takes no key of its own: the game answered, or
      // refused, the press already.
      event.preventDefault();
      event.stopPropagation();
      return;
    }
    if (event.key === 'Alt' && altAlone) {
      altAlone = false;
      event.preventDefault();
      if (!ended && messageWait === 0) {
        menuBar.toggle();
      }
    }
  }

  // ---- The end -------------------------------------------------------

  function showEnded() {
    ended = true;
    menuBar.leave(false);
    byId('menubar').inert = true;
    table().inert = true;
    byId('ended').hidden = false;
    byId('restart').focus({ preventScroll: true });
  }

  function restart() {
    ended = false;
    byId('ended').hidden = true;
    byId('menubar').inert = false;
    table().inert = false;
    game('start');
    table().focus({ preventScroll: true });
  }

  // ---- Start ---------------------------------------------------------

  // The address's ?lang= alone where it has one, else the browser's.
  function languages() {
    const asked = new URLSearchParams(location.search).get('lang');
    return (asked !== null ? [asked] : Array.from(navigator.languages || [])).join(',');
  }

  function showText(id, attribute, text) {
    if (attribute) {
      byId(id).setAttribute(attribute, text);
    } else {
      byId(id).textContent = text;
    }
  }

  function showLanguage(language, title) {
    document.documentElement.lang = language;
    document.title = title;
    document.documentElement.classList.remove('unlabelled');
  }

  function traceWanted() {
    return new URLSearchParams(location.search).has('trace');
  }

  function trace(line) {
    console.log('porukamin.trace: ' + line);
  }

  function listen() {
    window.addEventListener('keydown', onKeyDown, { capture: true });
    window.addEventListener('keyup', onKeyUp, { capture: true });
    for (const kind of ['pointerdown', 'keydown', 'touchend']) {
      document.addEventListener(kind, unlockAudio, { capture: true });
    }
    menuBar = porukaminMenuBar(byId('menubar'), {
      takesInput,
      choose: (id) => Module.ccall('porukamin_menu_item', null, ['string'], [id]),
      refocus: focusTable,
    });
    document.addEventListener('mousedown', keepFocusInMessage, { capture: true });
    document.addEventListener('focusin', onFocusIn);
    table().addEventListener('pointerdown', () => game('mouse_down'));
    for (let k = 1; k <= 5; ++k) {
      // The second click of a double click is no click of its own.
      place(k).addEventListener('click', (event) => {
        if (event.detail <= 1) {
          game('place_click', k);
        }
      });
    }
    // A double click answers one box, not the next one too.
    byId('message-ok').addEventListener('click', (event) => {
      if (event.detail <= 1) {
        answerMessage();
      }
    });
    // The window has no context menu of its own, nor the browser's.
    gameWindow().addEventListener('contextmenu', (event) => event.preventDefault());
    byId('restart').addEventListener('click', restart);
    window.addEventListener('pagehide', () => game('unload'));
    window.addEventListener('resize', () => {
      if (messageWait !== 0) {
        placeMessage();
      }
    });
  }

  Module.preRun = [listen];
  Module.postRun = [() => started()];

  return {
    setPicture, showRing, preload,
    setText: (id, text) => { byId(id).textContent = text; },
    setPromptVisible: (visible) => { prompt().hidden = !visible; },
    setEnabled: (id, enabled) => {
      if (enabled) {
        byId(id).removeAttribute('aria-disabled');
      } else {
        byId(id).setAttribute('aria-disabled', 'true');
      }
    },
    setChecked: (id, checked) => { byId(id).setAttribute('aria-checked', checked ? 'true' : 'false'); },
    playCue, stopSound, loadCue, startPause, openMessage, cancelWait, showEnded,
    toggleMenuBar: () => menuBar.toggle(),
    trace, traceWanted, loaded, languages, showText, showLanguage,
    // What the page's audio reports of its own delay, in seconds (for the
    // benchmark of the cues).
    audioLatency: () => (audio ? { state: audio.state, sampleRate: audio.sampleRate,
                                   base: audio.baseLatency, output: audio.outputLatency } : null),
  };
})();
