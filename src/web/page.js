// The page's side of ﾎﾟﾙｶﾐﾝ: the game itself runs in porukamin.wasm and
// tells this script what to show (page_library.js); this script hands every
// event of the player's and of the browser's back to it. Nothing here keeps
// rules of the game: while a chain runs, the game drops what it is given.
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
  const busy = () => game('busy') !== 0;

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

  // While a message is open, only it and 終了 take input.
  function setTableInert(inert) {
    table().inert = inert;
    for (const entry of byId('menubar').children) {
      if (!entry.querySelector('[data-while-busy]')) {
        entry.inert = inert;
      }
    }
  }

  function openMessage(wait, text) {
    leaveMenuBar(false);
    messageWait = wait;
    byId('message-text').textContent = text.replace(/\r\n/g, '\n');
    setTableInert(true);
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

  // Placed by the desktop's rule: centred across the window, in the room
  // below the card row, which stays in sight, else below or above the
  // window; the page in view stands for the screen.
  function placeMessage() {
    const box = dialog();
    const page = (r) => [Math.round(r.left + scrollX), Math.round(r.top + scrollY),
                         Math.round(r.width), Math.round(r.height)];
    const first = place(1).getBoundingClientRect();
    const last = place(5).getBoundingClientRect();
    const room = [scrollX, scrollY, document.documentElement.clientWidth,
                  document.documentElement.clientHeight,
                  ...page(gameWindow().getBoundingClientRect()),
                  ...page(new DOMRect(first.left, first.top, last.right - first.left,
                                      first.height))];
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
    setTableInert(false);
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

  function onMessageKey(event) {
    event.stopPropagation();
    if (event.key === 'Enter' || event.key === 'Escape') {
      event.preventDefault();
      if (!event.repeat) {
        answerMessage();
      }
    } else if (event.key !== ' ') {
      event.preventDefault();
    }
  }

  // ---- Sound ---------------------------------------------------------

  // Each cue is fetched and decoded once; one that fails stays silent. The
  // cues sound once the player's first gesture let the page start its
  // audio; until then, and without one, the game plays silently.
  const cues = new Map();
  let audio = null;
  let playing = null;

  function loadCues() {
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) {
      return;
    }
    const decoder = new Offline(1, 1, 48000);
    for (let n = 0; n < 5; ++n) {
      const file = 'k0' + n + '.wav';
      fetch(file)
        .then((answer) => (answer.ok ? answer.arrayBuffer() : Promise.reject(answer.status)))
        .then((data) => decoder.decodeAudioData(data))
        .then((buffer) => cues.set(file, buffer))
        .catch(() => {});
    }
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
    try {
      audio = new Context();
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
    if (menuBarActive || messageWait !== 0 || ended) {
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
    picture.src = art;
    preloaded.push(picture);
  }

  // ---- The menu bar --------------------------------------------------

  let menuBarActive = false;
  let openEntry = null;

  const barEntries = () => [...byId('menubar').querySelectorAll('#menubar > .entry > [role=menuitem]')];
  const submenuOf = (entry) => (entry.hasAttribute('aria-haspopup') ? byId(entry.id + '-items') : null);
  const itemsOf = (menu) => [...menu.querySelectorAll('[role^=menuitem]')];
  const disabled = (element) => element.getAttribute('aria-disabled') === 'true';

  // The game knows what each entry and item does, by its id.
  function choose(element) {
    if (disabled(element)) {
      return;
    }
    leaveMenuBar(true);
    Module.ccall('porukamin_menu_item', null, ['string'], [element.id]);
  }

  function openMenu(entry, focusItem) {
    closeMenu();
    const menu = submenuOf(entry);
    if (!menu || disabled(entry)) {
      entry.focus({ preventScroll: true });
      return;
    }
    openEntry = entry;
    entry.setAttribute('aria-expanded', 'true');
    entry.classList.add('open');
    menu.hidden = false;
    const items = itemsOf(menu);
    if (focusItem === 'first') {
      items[0].focus({ preventScroll: true });
    } else if (focusItem === 'last') {
      items[items.length - 1].focus({ preventScroll: true });
    } else {
      entry.focus({ preventScroll: true });
    }
  }

  function closeMenu() {
    if (!openEntry) {
      return;
    }
    openEntry.setAttribute('aria-expanded', 'false');
    openEntry.classList.remove('open');
    submenuOf(openEntry).hidden = true;
    openEntry = null;
  }

  function enterMenuBar() {
    menuBarActive = true;
    byId('menubar').classList.add('active');
    barEntries()[0].focus({ preventScroll: true });
  }

  function leaveMenuBar(refocus) {
    closeMenu();
    if (!menuBarActive) {
      return;
    }
    menuBarActive = false;
    byId('menubar').classList.remove('active');
    if (refocus) {
      focusTable();
    }
  }

  function toggleMenuBar() {
    if (menuBarActive) {
      leaveMenuBar(true);
    } else if (!busy()) {
      enterMenuBar();
    }
  }

  function walkBar(step) {
    const entries = barEntries();
    const current = openEntry || document.activeElement.closest('#menubar > .entry').firstElementChild;
    const next = entries[(entries.indexOf(current) + step + entries.length) % entries.length];
    if (openEntry && submenuOf(next) && !disabled(next)) {
      openMenu(next, 'first');
    } else {
      closeMenu();
      next.focus({ preventScroll: true });
    }
  }

  function walkMenu(step) {
    const items = itemsOf(submenuOf(openEntry));
    const index = items.indexOf(document.activeElement);
    const next = index < 0 ? (step > 0 ? 0 : items.length - 1)
                           : (index + step + items.length) % items.length;
    items[next].focus({ preventScroll: true });
  }

  function onMenuKey(event) {
    const focused = document.activeElement;
    const inMenu = openEntry !== null && submenuOf(openEntry).contains(focused);
    switch (event.key) {
      case 'ArrowLeft':
        walkBar(-1);
        break;
      case 'ArrowRight':
        walkBar(+1);
        break;
      case 'ArrowDown':
      case 'ArrowUp':
        if (inMenu) {
          walkMenu(event.key === 'ArrowDown' ? +1 : -1);
        } else if (focused.matches('#menubar [role=menuitem]') && submenuOf(focused)) {
          openMenu(focused, event.key === 'ArrowDown' ? 'first' : 'last');
        }
        break;
      case 'Enter':
      case ' ':
        if (!event.repeat) {
          if (inMenu || !submenuOf(focused)) {
            choose(focused);
          } else {
            openMenu(focused, 'first');
          }
        }
        break;
      case 'Escape':
        if (inMenu) {
          const entry = openEntry;
          closeMenu();
          entry.focus({ preventScroll: true });
        } else {
          leaveMenuBar(true);
        }
        break;
      case 'Alt':
      case 'F10':
      case 'Tab':
        leaveMenuBar(true);
        break;
      default:
        return;
    }
    event.preventDefault();
  }

  function onMenuBarPointerDown(event) {
    const entry = event.target.closest('#menubar > .entry > [role=menuitem]');
    if (!entry) {
      return;
    }
    event.preventDefault();
    // While a chain runs, only 終了 takes a click.
    if (!entry.hasAttribute('data-while-busy') && busy()) {
      return;
    }
    if (submenuOf(entry)) {
      if (openEntry === entry) {
        leaveMenuBar(true);
      } else if (!disabled(entry)) {
        menuBarActive = true;
        openMenu(entry, 'none');
      }
    }
  }

  function onMenuBarClick(event) {
    const entry = event.target.closest('#menubar > .entry > [role=menuitem]');
    if (entry && !submenuOf(entry)) {
      if (entry.hasAttribute('data-while-busy') || !busy()) {
        choose(entry);
      }
      return;
    }
    const item = event.target.closest('[role=menu] [role^=menuitem]');
    if (item && !busy()) {
      choose(item);
    }
  }

  function onMenuBarPointerOver(event) {
    const entry = event.target.closest('#menubar > .entry > [role=menuitem]');
    if (entry && openEntry && entry !== openEntry && submenuOf(entry) && !disabled(entry)) {
      openMenu(entry, 'none');
    }
  }

  // ---- Keys ----------------------------------------------------------

  // Alt alone, pressed and let go, opens the menu bar as on the desktop.
  let altAlone = false;

  function onKeyDown(event) {
    if (ended || messageWait !== 0) {
      return;
    }
    if (menuBarActive) {
      altAlone = false;
      onMenuKey(event);
      return;
    }
    if (event.key === 'Alt') {
      altAlone = !event.repeat;
      event.preventDefault();
      return;
    }
    altAlone = false;
    if (event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    const taken = Module.ccall('porukamin_key', 'number', ['string', 'number', 'number'],
                               [event.key, event.shiftKey ? 1 : 0, event.repeat ? 1 : 0]);
    if (taken !== 0) {
      event.preventDefault();
    }
  }

  function onKeyUp(event) {
    if (event.key === 'Alt' && altAlone) {
      altAlone = false;
      event.preventDefault();
      if (!ended && messageWait === 0) {
        toggleMenuBar();
      }
    }
  }

  // ---- The end -------------------------------------------------------

  function showEnded() {
    ended = true;
    leaveMenuBar(false);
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

  function traceWanted() {
    return new URLSearchParams(location.search).has('trace');
  }

  function trace(line) {
    console.log('porukamin.trace: ' + line);
  }

  function listen() {
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('keyup', onKeyUp);
    for (const kind of ['pointerdown', 'keydown', 'touchend']) {
      document.addEventListener(kind, unlockAudio, { capture: true });
    }
    document.addEventListener('pointerdown', (event) => {
      if (!event.target.closest('#menubar')) {
        leaveMenuBar(false);
      }
    });
    const bar = byId('menubar');
    bar.addEventListener('pointerdown', onMenuBarPointerDown);
    bar.addEventListener('click', onMenuBarClick);
    bar.addEventListener('pointerover', onMenuBarPointerOver);
    table().addEventListener('pointerdown', () => game('mouse_down'));
    for (let k = 1; k <= 5; ++k) {
      // The second click of a double click is no click of its own.
      place(k).addEventListener('click', (event) => {
        if (event.detail <= 1) {
          game('place_click', k);
        }
      });
    }
    dialog().addEventListener('keydown', onMessageKey);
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

  Module.preRun = [listen, loadCues];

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
    playCue, stopSound, startPause, openMessage, cancelWait, toggleMenuBar, showEnded,
    trace, traceWanted,
  };
})();
