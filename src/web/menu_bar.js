// The page's menu bar, a widget of its own: a row of entries, each a command
// or a menu of items, walked by the keyboard as a desktop menu bar is (the
// arrows, Return or Space, Escape; F10, Alt and Tab leave it) and worked by
// the pointer. It keeps no rule of the game: the page tells it whether
// input counts now and what choosing an entry or item does, by its id.
'use strict';

// bar: the element of role menubar. page: { takes(element, press) (the game
// lets an input on the entry or item count now; press for a button going
// down), choose(id), refocus() (the keyboard back to the table) }.
function porukaminMenuBar(bar, page) {
  let active = false;
  let openEntry = null;

  const byId = (id) => document.getElementById(id);
  const entries = () => [...bar.querySelectorAll(':scope > .entry > [role=menuitem]')];
  const entryOf = (element) => element.closest('#' + bar.id + ' > .entry > [role=menuitem]');
  const submenuOf = (entry) => (entry.hasAttribute('aria-haspopup') ? byId(entry.id + '-items') : null);
  const itemsOf = (menu) => [...menu.querySelectorAll('[role^=menuitem]')];
  const disabled = (element) => element.getAttribute('aria-disabled') === 'true';
  const focus = (element) => element.focus({ preventScroll: true });

  function choose(element) {
    if (disabled(element)) {
      return;
    }
    leave(true);
    page.choose(element.id);
  }

  function openMenu(entry, focusItem) {
    closeMenu();
    const menu = submenuOf(entry);
    if (!menu || disabled(entry)) {
      focus(entry);
      return;
    }
    openEntry = entry;
    entry.setAttribute('aria-expanded', 'true');
    entry.classList.add('open');
    menu.hidden = false;
    const items = itemsOf(menu);
    if (focusItem === 'first') {
      focus(items[0]);
    } else if (focusItem === 'last') {
      focus(items[items.length - 1]);
    } else {
      focus(entry);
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

  function enter() {
    active = true;
    bar.classList.add('active');
    focus(entries()[0]);
  }

  // Closes any menu and leaves the bar; refocus gives the keyboard back to
  // the table.
  function leave(refocus) {
    closeMenu();
    if (!active) {
      return;
    }
    active = false;
    bar.classList.remove('active');
    if (refocus) {
      page.refocus();
    }
  }

  function toggle() {
    if (active) {
      leave(true);
    } else if (page.takes(bar, false)) {
      enter();
    }
  }

  function walkBar(step) {
    const all = entries();
    const current = openEntry || entryOf(document.activeElement) ||
                    document.activeElement.closest('.entry').firstElementChild;
    const next = all[(all.indexOf(current) + step + all.length) % all.length];
    if (openEntry && submenuOf(next) && !disabled(next)) {
      openMenu(next, 'first');
    } else {
      closeMenu();
      focus(next);
    }
  }

  function walkMenu(step) {
    const items = itemsOf(submenuOf(openEntry));
    const index = items.indexOf(document.activeElement);
    const next = index < 0 ? (step > 0 ? 0 : items.length - 1)
                           : (index + step + items.length) % items.length;
    focus(items[next]);
  }

  // A key while the bar is active and the game left it to the bar.
  function onKey(event) {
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
        } else if (entryOf(focused) && submenuOf(focused)) {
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
          focus(entry);
        } else {
          leave(true);
        }
        break;
      case 'Alt':
      case 'F10':
      case 'Tab':
        leave(true);
        break;
      default:
        return;
    }
    event.preventDefault();
  }

  function onPointerDown(event) {
    const entry = entryOf(event.target);
    if (!entry) {
      return;
    }
    event.preventDefault();
    if (!page.takes(entry, true) || !submenuOf(entry)) {
      return;
    }
    if (openEntry === entry) {
      leave(true);
    } else if (!disabled(entry)) {
      active = true;
      openMenu(entry, 'none');
    }
  }

  function onClick(event) {
    const entry = entryOf(event.target);
    if (entry && !submenuOf(entry)) {
      if (page.takes(entry, false)) {
        choose(entry);
      }
      return;
    }
    const item = event.target.closest('[role=menu] [role^=menuitem]');
    if (item && page.takes(item, false)) {
      choose(item);
    }
  }

  function onPointerOver(event) {
    const entry = entryOf(event.target);
    if (entry && openEntry && entry !== openEntry && submenuOf(entry) && !disabled(entry)) {
      openMenu(entry, 'none');
    }
  }

  bar.addEventListener('pointerdown', onPointerDown);
  bar.addEventListener('click', onClick);
  bar.addEventListener('pointerover', onPointerOver);
  // A press anywhere else closes the bar, as on the desktop.
  document.addEventListener('pointerdown', (event) => {
    if (!bar.contains(event.target)) {
      leave(false);
    }
  });

  return { active: () => active, enter, leave, toggle, onKey };
}
